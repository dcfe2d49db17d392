#!/usr/bin/env bash
# `make run`: starts the desktop program in the program directory of the dev
# build, as its users start it in its installation directory. Arguments are
# handed on (--storage DIR, --settings FILE, --today mm-dd-yyyy, ...).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/dev"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. Run under a virtual display: xvfb-run -a make run" >&2
  exit 1
fi
program="$build/src/app/quillmark"
if [ ! -x "$program" ]; then
  echo "The program is not built: $program is missing. Run: make build" >&2
  exit 1
fi
if [ ! -d "$build/progdir" ]; then
  echo "The program directory is not built: $build/progdir is missing. Run: make build" >&2
  exit 1
fi
cd "$build/progdir"
exec "$program" "$@"

#!/usr/bin/env bash
# `make run`: starts the desktop program of the dev build. It finds the
# build's program directory itself and keeps the diaries where an installed
# program keeps them (the settings store's directory, else
# ~/.local/share/LarkspireQuillmark/), never in the build tree. Arguments are
# handed on (make run ARGS="--today 12-31-2026 --storage DIR ...").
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
exec "$program" "$@"

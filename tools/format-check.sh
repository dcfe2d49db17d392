#!/usr/bin/env bash
# Fails when a C++ file differs from what clang-format makes of it. One
# clang-format run over every file: starting it once per file was most of
# the check's time.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench -name '*.cpp' -o -name '*.h')
[ ${#files[@]} -eq 0 ] && exit 0
if out=$(clang-format --style=file --dry-run -Werror "${files[@]}" 2>&1); then
  exit 0
fi
# "path:line:col: error: code should be clang-formatted", once per file.
bad=$(sed -n -E 's/^([^:]+):[0-9]+:[0-9]+: error: .*/\1/p' <<<"$out" | sort -u)
if [ -z "$bad" ]; then
  echo "$out"
else
  sed 's/^/not formatted: /' <<<"$bad"
fi
exit 1

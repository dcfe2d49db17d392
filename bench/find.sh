#!/usr/bin/env bash
# quillmark-cli find over a diary of 10,000 entries (every other one
# enciphered) against grep -c -F of the same word over the same texts in
# plain form, in one run: a common word and one that occurs nowhere. Best of
# seven runs each; prints the ratios. Not a test: nothing fails on a time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/release}
if [ ! -x "$build/bench/ratio_bench" ] || [ ! -x "$build/src/cli/quillmark-cli" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j2 --target ratio_bench quillmark-cli >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/ratio_bench" make-find "$work/store" >/dev/null
cli="$build/src/cli/quillmark-cli"
export QUILLMARK_PASSWORD=
settings="$work/settings.ini"

# Best wall time of seven runs of a command, in seconds.
best() {
  local b=999
  for _ in 1 2 3 4 5 6 7; do
    local t0 t1 d
    t0=$(date +%s.%N)
    "$@" >/dev/null
    t1=$(date +%s.%N)
    d=$(echo "$t1 - $t0" | bc -l)
    b=$(echo "if ($d < $b) $d else $b" | bc -l)
  done
  echo "$b"
}
find_cmd() { "$cli" --storage "$work/store" --settings "$settings" find --diary Finder "$@" || true; }
grep_cmd() { grep -c -F "$1" "$work/store/plain.txt" || true; }

hits=$(find_cmd garden | wc -l)
lines=$(grep_cmd garden)
echo "== find over 10,000 entries, half enciphered ($hits entries hold \"garden\" in any case; grep counts $lines lines with \"garden\")"
for word in garden zeppelin; do
  for mode in "" "--match-case"; do
    # shellcheck disable=SC2086
    f=$(best find_cmd $mode "$word")
    g=$(best grep_cmd "$word")
    printf '%-9s %-13s find: %.4f s   grep -c -F: %.4f s   ratio %.2f (goal <= 1.5)\n' \
      "$word" "${mode:-(any case)}" "$f" "$g" "$(echo "$f / $g" | bc -l)"
  done
done

#!/usr/bin/env bash
# Measures the core against the least work that could do the same job, in one
# run on the same files, and prints the ratios. Not a test: nothing fails on
# a time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/release}
if [ ! -x "$build/bench/ratio_bench" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j2 --target ratio_bench storage_bench >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
elapsed() { echo "$2 - $1" | bc -l; }
ratio() { printf '%.2f' "$(echo "$1 / $2" | bc -l)"; }

echo "== Record-length growth, 10,000 entries, 1000 -> 1082"
"$build/bench/ratio_bench" make-grow "$work/grow-src"
best_cp=999; best_grow=999
for i in 1 2 3; do
  rm -rf "$work/grow"; cp -r "$work/grow-src" "$work/grow"; sync
  t0=$(now); cp "$work/grow/D0000001.qmd" "$work/copy.qmd"; t1=$(now)
  c=$(elapsed "$t0" "$t1"); rm -f "$work/copy.qmd"
  g=$("$build/bench/ratio_bench" grow "$work/grow")
  best_cp=$(echo "if ($c < $best_cp) $c else $best_cp" | bc -l)
  best_grow=$(echo "if ($g < $best_grow) $g else $best_grow" | bc -l)
done
printf 'cp: %.4f s   GrowRecordLength: %.4f s   ratio %s (goal <= 2)\n' "$best_cp" "$best_grow" "$(ratio "$best_grow" "$best_cp")"

echo "== Start-up scan, 50 diaries of 10,000 entries"
"$build/bench/ratio_bench" make-scan "$work/scan"
best_head=999; best_scan=999
for i in 1 2 3; do
  t0=$(now); for f in "$work"/scan/*.qmd; do head -c 1000 "$f" >/dev/null; done; t1=$(now)
  h=$(elapsed "$t0" "$t1")
  s=$("$build/bench/ratio_bench" scan "$work/scan" 2>/dev/null)
  best_head=$(echo "if ($h < $best_head) $h else $best_head" | bc -l)
  best_scan=$(echo "if ($s < $best_scan) $s else $best_scan" | bc -l)
done
printf 'head -c 1000 x50: %.4f s   scan: %.4f s   ratio %s (goal <= 3)\n' "$best_head" "$best_scan" "$(ratio "$best_scan" "$best_head")"
rm -rf "$work/scan"

echo "== FindRecordByDate and ReadEntry, 10 and 10,000 entries"
"$build/bench/storage_bench" --benchmark_min_time=0.2 2>/dev/null | grep -E '^BM_'

if [ -x "$root/bench/launch.sh" ]; then
  echo "== Launch to ready of the desktop program"
  bash "$root/bench/launch.sh"
fi

BUILD="$build" bash "$root/bench/spell.sh"
if [ -x "$root/bench/print.sh" ]; then
  echo "== Printing to PDF, 1,000 entries"
  bash "$root/bench/print.sh"
fi

echo "== The command-line tool"
BUILD="$build" bash "$root/bench/cli.sh"

echo "== The open formats"
BUILD="$build" bash "$root/bench/formats.sh"

BUILD="$build" bash "$root/bench/seal.sh"

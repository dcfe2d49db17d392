#!/usr/bin/env bash
# Export and import of 10,000 entries with the real quillmark-cli, each timed
# against cp of the same files in the same run (best of five). Prints ratios;
# never fails on a time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/release}
if [ ! -x "$build/src/cli/quillmark-cli" ] || [ ! -x "$build/bench/exchange_bench" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j2 --target quillmark-cli exchange_bench >/dev/null
fi
cli="$build/src/cli/quillmark-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src"
"$build/bench/exchange_bench" make "$work/src"

now() { date +%s.%N; }
elapsed() { echo "$2 - $1" | bc -l; }
ratio() { printf '%.2f' "$(echo "$1 / $2" | bc -l)"; }
min() { echo "if ($1 < $2) $1 else $2" | bc -l; }

run() { "$cli" --storage "$work/s/" --settings "$work/settings.ini" "$@" >/dev/null; }

# What every run of the tool costs before it touches an entry: starting the
# process and reading the catalogue (list of the same two diaries).
rm -rf "$work/s"; cp -r "$work/src" "$work/s"
best_start=999
for i in 1 2 3 4 5; do
  t0=$(now); run list; t1=$(now)
  best_start=$(min "$(elapsed "$t0" "$t1")" "$best_start")
done
printf 'start and catalogue (list): %.4f s, counted in the times below\n' "$best_start"
net() { echo "$1 - $best_start" | bc -l; }

# The export and the import flush what they write before they rename it
# (the design's rule for every bulk write); cp does not. The second
# reference, cp followed by a flush of the copy (sync FILE), does the same
# work on the disk.
echo "== Export of 10,000 entries (enciphered) against cp of the data file"
best_cp=999; best_cps=999; best_ex=999
for i in 1 2 3 4 5; do
  rm -rf "$work/s" "$work/x.qmx" "$work/copy"; cp -r "$work/src" "$work/s"; sync
  t0=$(now); cp "$work/s/D0000002.qmd" "$work/copy"; t1=$(now)
  best_cp=$(min "$(elapsed "$t0" "$t1")" "$best_cp")
  rm -f "$work/copy"; sync
  t0=$(now); cp "$work/s/D0000002.qmd" "$work/copy"; sync "$work/copy"; t1=$(now)
  best_cps=$(min "$(elapsed "$t0" "$t1")" "$best_cps")
  t0=$(now); run export --diary Theirs --to "$work/x.qmx" --from 01-01-1900 --until 12-31-2100; t1=$(now)
  best_ex=$(min "$(elapsed "$t0" "$t1")" "$best_ex")
done
printf 'cp: %.4f s   export: %.4f s   ratio %s (goal <= 2)\n' "$best_cp" "$best_ex" "$(ratio "$best_ex" "$best_cp")"
printf 'cp+sync: %.4f s   export: %.4f s   ratio %s\n' "$best_cps" "$best_ex" "$(ratio "$best_ex" "$best_cps")"
printf 'without the start: %.4f s   ratio to cp %s, to cp+sync %s\n' "$(net "$best_ex")" "$(ratio "$(net "$best_ex")" "$best_cp")" "$(ratio "$(net "$best_ex")" "$best_cps")"

echo "== Import of 10,000 entries into 10,000, half the dates equal, against cp of both files"
best_cp=999; best_cps=999; best_im=999
for i in 1 2 3 4 5; do
  rm -rf "$work/s" "$work/copy1" "$work/copy2"; cp -r "$work/src" "$work/s"; sync
  t0=$(now); cp "$work/s/D0000001.qmd" "$work/copy1"; cp "$work/x.qmx" "$work/copy2"; t1=$(now)
  best_cp=$(min "$(elapsed "$t0" "$t1")" "$best_cp")
  rm -f "$work/copy1" "$work/copy2"; sync
  t0=$(now); cp "$work/s/D0000001.qmd" "$work/copy1"; cp "$work/x.qmx" "$work/copy2"
  sync "$work/copy1" "$work/copy2"; t1=$(now)
  best_cps=$(min "$(elapsed "$t0" "$t1")" "$best_cps")
  t0=$(now); run import --diary Mine --from "$work/x.qmx"; t1=$(now)
  best_im=$(min "$(elapsed "$t0" "$t1")" "$best_im")
done
printf 'cp x2: %.4f s   import: %.4f s   ratio %s (goal <= 3)\n' "$best_cp" "$best_im" "$(ratio "$best_im" "$best_cp")"
printf 'cp+sync x2: %.4f s   import: %.4f s   ratio %s\n' "$best_cps" "$best_im" "$(ratio "$best_im" "$best_cps")"
printf 'without the start: %.4f s   ratio to cp %s, to cp+sync %s\n' "$(net "$best_im")" "$(ratio "$(net "$best_im")" "$best_cp")" "$(ratio "$(net "$best_im")" "$best_cps")"

#!/usr/bin/env bash
# quillmark-cli print --pdf --all of a diary of 1,000 entries, in pages per
# second, against pdftotext reading the same file back, in one run. Best of
# three each. Not a test: nothing fails on a time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/release}
if [ ! -x "$build/src/cli/quillmark-cli" ] || [ ! -x "$build/bench/ratio_bench" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j2 --target quillmark-cli ratio_bench >/dev/null
fi
command -v pdftotext >/dev/null || { echo "print benchmark needs pdftotext (poppler-utils)"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/store"
"$build/bench/ratio_bench" make-print "$work/store" >/dev/null

now() { date +%s.%N; }
best_print=999; best_read=999
for i in 1 2 3; do
  rm -f "$work/out.pdf"
  t0=$(now)
  env -u QUILLMARK_PASSWORD "$build/src/cli/quillmark-cli" --storage "$work/store" \
    --settings "$work/s.ini" print --diary Print --all --pdf "$work/out.pdf" >/dev/null
  t1=$(now)
  pdftotext "$work/out.pdf" "$work/out.txt"
  t2=$(now)
  p=$(echo "$t1 - $t0" | bc -l); r=$(echo "$t2 - $t1" | bc -l)
  best_print=$(echo "if ($p < $best_print) $p else $best_print" | bc -l)
  best_read=$(echo "if ($r < $best_read) $r else $best_read" | bc -l)
done
pages=$(pdfinfo "$work/out.pdf" | awk '/^Pages:/{print $2}')
printf '1,000 entries, %s pages: print --pdf %.3f s (%.0f pages/s)   pdftotext %.3f s (%.0f pages/s)   ratio %.2f\n' \
  "$pages" "$best_print" "$(echo "$pages / $best_print" | bc -l)" \
  "$best_read" "$(echo "$pages / $best_read" | bc -l)" "$(echo "$best_print / $best_read" | bc -l)"

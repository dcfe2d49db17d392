#!/usr/bin/env bash
# The open formats with the real quillmark-cli on a diary of 10,000 entries
# the tool itself made (import of a generated JSON file): the Markdown export
# against cat of the same texts, the JSON import against `jq .` reading the
# same file. Best of five rounds each, in one run; prints the ratios. Not a
# test: nothing fails on a time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/release}
if [ ! -x "$build/src/cli/quillmark-cli" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j2 --target quillmark-cli >/dev/null
fi
command -v jq >/dev/null || bash "$root/tools/install-deps.sh" jq
cli="$build/src/cli/quillmark-cli"
work=$(mktemp -d)
# KEEP=1 leaves the files behind, to profile a command on them.
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
# No real settings store or diary is touched.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME" "$work/s"
unset QUILLMARK_PASSWORD

now() { date +%s.%N; }
elapsed() { echo "$2 - $1" | bc -l; }
ratio() { printf '%.2f' "$(echo "$1 / $2" | bc -l)"; }
min() { echo "if ($1 < $2) $1 else $2" | bc -l; }
q() { "$cli" --storage "$work/s/" --settings "$work/settings.ini" "$@"; }

# 10,000 days from 1990 on, ~500 characters over three lines each, with an
# accented letter and a quote to escape, a bookmark on every tenth and
# keywords on every third, all enciphered as a new diary stores them.
awk 'BEGIN {
  split("31 28 31 30 31 30 31 31 30 31 30 31", len, " ")
  y = 1990; m = 1; d = 1
  s = "the quick brown fox jumps over the lazy dog near the cafe \\\"by the river\\\". "
  body = s s s; line = body "\\r\\n" body "\\r\\n" body
  printf "{\n  \"format\": \"quillmark\",\n  \"version\": 1,\n  \"owner\": \"Bench\",\n  \"entries\": ["
  for (i = 0; i < 10000; i++) {
    printf "%s\n    {\n      \"date\": \"%04d-%02d-%02d\",\n", (i ? "," : ""), y, m, d
    printf "      \"text\": \"Day %d: %s\",\n", i, line
    printf "      \"bookmark\": \"%s\",\n", (i % 10 == 0 ? "Mark " i : "")
    printf "      \"keywords\": [%s],\n", (i % 3 == 0 ? "\"fox\", \"river\"" : "")
    printf "      \"enciphered\": true\n    }"
    leap = (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0))
    if (++d > len[m] + (m == 2 && leap)) { d = 1; if (++m > 12) { m = 1; y++ } }
  }
  printf "\n  ]\n}\n"
}' >"$work/gen.json"
q create Bench >/dev/null
q import --diary Bench --format json --from "$work/gen.json" >/dev/null 2>&1
# The file measured is the tool's own export of that diary.
q export --diary Bench --format json --to "$work/diary.json" >/dev/null
q export --diary Bench --format markdown --to "$work/texts.md" >/dev/null
entries=$(jq '.entries | length' "$work/diary.json")
printf 'diary: %s entries, JSON %s bytes, Markdown %s bytes\n' "$entries" \
  "$(stat -c %s "$work/diary.json")" "$(stat -c %s "$work/texts.md")"

# The export flushes the file it writes before renaming it into place; cat
# does not. The second reference, cat followed by a flush of the copy, does
# the same work on the disk.
echo "== export --format markdown (10,000 entries) against cat of the same texts"
best_cat=999; best_cats=999; best_ex=999
for i in 1 2 3 4 5; do
  rm -f "$work/copy.md" "$work/out.md"; sync
  t0=$(now); cat "$work/texts.md" >"$work/copy.md"; t1=$(now)
  best_cat=$(min "$(elapsed "$t0" "$t1")" "$best_cat")
  rm -f "$work/copy.md"; sync
  t0=$(now); cat "$work/texts.md" >"$work/copy.md"; sync "$work/copy.md"; t1=$(now)
  best_cats=$(min "$(elapsed "$t0" "$t1")" "$best_cats")
  t0=$(now); q export --diary Bench --format markdown --to "$work/out.md" >/dev/null; t1=$(now)
  best_ex=$(min "$(elapsed "$t0" "$t1")" "$best_ex")
done
cmp -s "$work/out.md" "$work/texts.md" || { echo "formats.sh: the export changed between runs" >&2; exit 1; }
printf 'cat: %.4f s   export: %.4f s   ratio %s (goal <= 2)\n' "$best_cat" "$best_ex" "$(ratio "$best_ex" "$best_cat")"
printf 'cat+sync: %.4f s   export: %.4f s   ratio %s\n' "$best_cats" "$best_ex" "$(ratio "$best_ex" "$best_cats")"

# Each round imports into a diary created for it (untimed), as a first
# import does; the merge into a full diary is exchange.sh's.
echo "== import --format json (10,000 entries) against jq . of the same file"
best_jq=999; best_im=999; n=0
for i in 1 2 3 4 5; do
  t0=$(now); jq . "$work/diary.json" >/dev/null; t1=$(now)
  best_jq=$(min "$(elapsed "$t0" "$t1")" "$best_jq")
  n=$((n + 1)); q create "Round $n" >/dev/null; sync
  t0=$(now); q import --diary "Round $n" --format json --from "$work/diary.json" >/dev/null; t1=$(now)
  best_im=$(min "$(elapsed "$t0" "$t1")" "$best_im")
done
q export --diary "Round $n" --format markdown --to "$work/back.md" >/dev/null
# Only the heading's owner differs from the first diary's export.
diff <(tail -n +2 "$work/back.md") <(tail -n +2 "$work/texts.md") >/dev/null ||
  { echo "formats.sh: the imported diary differs from the exported one" >&2; exit 1; }
printf 'jq .: %.4f s   import: %.4f s   ratio %s (goal <= 2)\n' "$best_jq" "$best_im" "$(ratio "$best_im" "$best_jq")"

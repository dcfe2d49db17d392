#!/usr/bin/env bash
# The command-line tool against the least a shell could do for the same job,
# in one run on the same files: `list` against `grep -c` on a small file,
# `show --all` of 10,000 entries against `cat` of the same plain texts,
# `verify` against `cat` of the data file. Best of several rounds each;
# prints the ratios. Not a test: nothing fails on a time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/release}
if [ ! -x "$build/src/cli/quillmark-cli" ] || [ ! -x "$build/bench/ratio_bench" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j2 --target quillmark-cli ratio_bench >/dev/null
fi
cli="$build/src/cli/quillmark-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# No real settings store or diary is touched.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME" "$work/small" "$work/big"
unset QUILLMARK_PASSWORD

now() { date +%s%N; }
# best_of ROUNDS RUNS COMMAND...: the fastest of ROUNDS rounds of RUNS runs,
# in seconds per run.
best_of() {
  local rounds=$1 runs=$2; shift 2
  local best=0 t0 t1 i r
  for ((r = 0; r < rounds; r++)); do
    t0=$(now)
    for ((i = 0; i < runs; i++)); do "$@" >/dev/null; done
    t1=$(now)
    if [ "$best" -eq 0 ] || [ $((t1 - t0)) -lt "$best" ]; then best=$((t1 - t0)); fi
  done
  echo "$best $runs" | awk '{printf "%.6f", $1 / $2 / 1e9}'
}
ratio() { echo "$1 $2" | awk '{printf "%.2f", $1 / $2}'; }

"$build/bench/ratio_bench" make-small "$work/small"
"$build/bench/ratio_bench" make-grow "$work/big"
printf 'one\ntwo\nthree\n' >"$work/small.txt"

echo "== quillmark-cli list (one diary) against grep -c on a small file"
t_grep=$(best_of 5 100 grep -c o "$work/small.txt")
t_list=$(best_of 5 100 "$cli" --storage "$work/small" list)
printf 'grep -c: %.2f ms   list: %.2f ms   ratio %s (goal <= 3)\n' \
  "$(echo "$t_grep * 1000" | bc -l)" "$(echo "$t_list * 1000" | bc -l)" "$(ratio "$t_list" "$t_grep")"

echo "== quillmark-cli show --all (10,000 entries) against cat of the same texts"
"$cli" --storage "$work/big" show --diary D0000001.qmd --all >"$work/texts.txt"
t_cat=$(best_of 5 3 cat "$work/texts.txt")
t_show=$(best_of 5 3 "$cli" --storage "$work/big" show --diary D0000001.qmd --all)
printf 'cat: %.2f ms   show --all: %.2f ms   ratio %s (goal <= 5)\n' \
  "$(echo "$t_cat * 1000" | bc -l)" "$(echo "$t_show * 1000" | bc -l)" "$(ratio "$t_show" "$t_cat")"

echo "== quillmark-cli verify (10,000 entries) against cat of the data file"
t_catd=$(best_of 5 3 cat "$work/big/D0000001.qmd")
t_verify=$(best_of 5 3 "$cli" --storage "$work/big" verify)
printf 'cat: %.2f ms   verify: %.2f ms   ratio %s (goal <= 3)\n' \
  "$(echo "$t_catd * 1000" | bc -l)" "$(echo "$t_verify * 1000" | bc -l)" \
  "$(ratio "$t_verify" "$t_catd")"

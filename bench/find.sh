#!/usr/bin/env bash
# quillmark-cli find over a diary of 10,000 entries (every other one
# enciphered) against grep -c -F of the same word over the same texts in
# plain form, in one run: a common word and one that occurs nowhere. Best of
# seven runs each; prints the ratios. The floor of any find is measured
# beside them: bench/find_floor only reads the data file and deciphers its
# enciphered entries. Not a test: nothing fails on a time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/release}
if [ ! -x "$build/bench/ratio_bench" ] || [ ! -x "$build/bench/find_floor" ] ||
  [ ! -x "$build/src/cli/quillmark-cli" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j2 --target ratio_bench find_floor quillmark-cli >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/ratio_bench" make-find "$work/store" >/dev/null
cli="$build/src/cli/quillmark-cli"
export QUILLMARK_PASSWORD=
settings="$work/settings.ini"

# Best wall time and least CPU time (user + system) of seven runs of a
# command, in seconds: "wall cpu". The machine is shared, so both are shown.
best() {
  local bw=999 bc=999
  for _ in 1 2 3 4 5 6 7; do
    local t0 t1 d c
    t0=$(date +%s.%N)
    c=$( { TIMEFORMAT='%3U %3S'; time "$@" >/dev/null 2>&1; } 2>&1 | awk '{print $1 + $2}')
    t1=$(date +%s.%N)
    d=$(echo "$t1 - $t0" | bc -l)
    bw=$(echo "if ($d < $bw) $d else $bw" | bc -l)
    bc=$(echo "if ($c < $bc) $c else $bc" | bc -l)
  done
  echo "$bw $bc"
}
find_cmd() { "$cli" --storage "$work/store" --settings "$settings" find --diary Finder "$@" || true; }
grep_cmd() { grep -c -F "$1" "$work/store/plain.txt" || true; }
list_cmd() { "$cli" --storage "$work/store" --settings "$settings" list; }
floor_cmd() { "$build/bench/find_floor" "$work/store/D0000001.qmd"; }

hits=$(find_cmd garden | wc -l)
lines=$(grep_cmd garden)
echo "== find over 10,000 entries, half enciphered ($hits entries hold \"garden\" in any case; grep counts $lines lines with \"garden\")"
read -r lw lc <<<"$(best list_cmd)"
printf 'start-up alone (quillmark-cli list): wall %.4f s, cpu %.3f s\n' "$lw" "$lc"
ratio() { if [ "$(echo "$2 > 0" | bc -l)" = 1 ]; then printf '%.2f' "$(echo "$1 / $2" | bc -l)"; else echo "n/a"; fi; }
read -r gw gc <<<"$(best grep_cmd garden)"
read -r ow oc <<<"$(best floor_cmd)"
printf 'floor (read the data file, decipher the enciphered half): wall %.4f s, cpu %.3f s; against grep -c -F garden: wall %s, cpu %s\n' \
  "$ow" "$oc" "$(ratio "$ow" "$gw")" "$(ratio "$oc" "$gc")"
for word in garden zeppelin; do
  for mode in "" "--match-case"; do
    # shellcheck disable=SC2086
    read -r fw fc <<<"$(best find_cmd $mode "$word")"
    read -r gw gc <<<"$(best grep_cmd "$word")"
    printf '%-9s %-13s find: wall %.4f s cpu %.3f s   grep -c -F: wall %.4f s cpu %.3f s   ratio wall %s, cpu %s (goal <= 1.5)\n' \
      "$word" "${mode:-(any case)}" "$fw" "$fc" "$gw" "$gc" "$(ratio "$fw" "$gw")" "$(ratio "$fc" "$gc")"
  done
done

#!/usr/bin/env bash
# Times `quillmark-cli spell` against `hunspell -l -d en_US` on the same
# text of 5,000 words with about 90 misspellings, in one run, and prints the
# ratio (goal <= 1: no slower than hunspell, whole command). Not a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/release}
if [ ! -x "$build/src/cli/quillmark-cli" ] || [ ! -f "$build/progdir/words.qms" ]; then
  preset=$(basename "$build")
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j2 --target quillmark-cli words >/dev/null
fi
if ! command -v hunspell >/dev/null || [ ! -f /usr/share/hunspell/en_US.dic ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y -qq --no-install-recommends hunspell hunspell-en-us >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prog" "$work/store"
cp "$build/progdir/words.qms" "$work/prog/"

# The text: 4,910 words drawn from the word list with a fixed seed, and 90
# of them misspelt by swapping two inner letters, in lines of 12 words.
grep -E '^[a-z]{3,12}$' /usr/share/dict/american-english >"$work/pool"
awk -v seed=20261216 'BEGIN { srand(seed) }
  { pool[n++] = $0 }
  END {
    for (i = 0; i < 5000; i++) {
      w = pool[int(rand() * n)]
      if (i % 55 == 27 && length(w) >= 4) {
        k = 2 + int(rand() * (length(w) - 3))
        w = substr(w, 1, k - 1) substr(w, k + 1, 1) substr(w, k, 1) substr(w, k + 2)
      }
      printf "%s%s", (i % 12 == 0 && i > 0 ? ".\n" : (i ? " " : "")), w
    }
    print "."
  }' "$work/pool" >"$work/text.txt"
words=$(wc -w <"$work/text.txt")

now() { date +%s.%N; }
qm() {
  "$build/src/cli/quillmark-cli" --storage "$work/store" --settings "$work/s.ini" \
    --program-dir "$work/prog" spell <"$work/text.txt" >"$work/qm.out"
}
hs() { hunspell -l -d en_US <"$work/text.txt" >"$work/hs.out"; }
qm; hs  # warm the caches; the first spell creates wlearn.qms
best_qm=999; best_hs=999
for i in 1 2 3 4 5 6 7; do
  t0=$(now); qm; t1=$(now); hs; t2=$(now)
  q=$(echo "$t1 - $t0" | bc -l); h=$(echo "$t2 - $t1" | bc -l)
  best_qm=$(echo "if ($q < $best_qm) $q else $best_qm" | bc -l)
  best_hs=$(echo "if ($h < $best_hs) $h else $best_hs" | bc -l)
done
echo "== Spelling, $words words"
printf 'unknown words: quillmark-cli %d, hunspell %d (distinct %d)\n' "$(wc -l <"$work/qm.out")" \
  "$(wc -l <"$work/hs.out")" "$(sort -u "$work/hs.out" | wc -l)"
printf 'hunspell -l: %.4f s   quillmark-cli spell: %.4f s   ratio %.2f (goal <= 1)\n' \
  "$best_hs" "$best_qm" "$(echo "$best_qm / $best_hs" | bc -l)"

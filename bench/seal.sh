#!/usr/bin/env bash
# A sealed diary against the classic one, in one run on the same 10,000
# entries (find.sh's diary, with the password "Secret"):
#   opening (quillmark-cli show: password, newest entry) sealed against the
#     derivation alone + the classic opening (goal: sealed <= derivation +
#     1.2 x classic);
#   find sealed against classic, the sealed key wrapped with the least
#     derivation (goal <= 2);
#   sealing against a flushed copy of the data file plus the derivation
#     (goal <= 3).
# Best wall time of five runs each; the derivation's time and peak memory.
# Not a test: nothing fails on a time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/release}
if [ ! -x "$build/bench/seal_bench" ] || [ ! -x "$build/src/cli/quillmark-cli" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j2 --target seal_bench quillmark-cli >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cli="$build/src/cli/quillmark-cli"
bench="$build/bench/seal_bench"
export QUILLMARK_PASSWORD=Secret

mkdir -p "$work/classic"
"$bench" make "$work/classic"
cp -r "$work/classic" "$work/fresh"
cp -r "$work/classic" "$work/sealed"
tool() { local store=$1; shift; "$cli" --storage "$work/$store" --settings "$work/$store.ini" "$@"; }
tool sealed seal --diary Finder >/dev/null

now() { date +%s.%N; }
# Best wall time of five runs of a command, in seconds.
best() {
  local b=999
  for _ in 1 2 3 4 5; do
    local t0 t1 d
    t0=$(now); "$@" >/dev/null 2>&1 || true; t1=$(now)
    d=$(echo "$t1 - $t0" | bc -l)
    b=$(echo "if ($d < $b) $d else $b" | bc -l)
  done
  echo "$b"
}
ratio() { printf '%.2f' "$(echo "$1 / $2" | bc -l)"; }

derive_best=999
for _ in 1 2 3 4 5; do
  d=$("$bench" derive "$work/sealed/D0000001.qmv")
  derive_best=$(echo "if ($d < $derive_best) $d else $derive_best" | bc -l)
done
peak=$( { /usr/bin/time -f '%M' "$bench" derive "$work/sealed/D0000001.qmv" >/dev/null; } 2>&1 | tail -1)
echo "== Sealed diary, 10,000 entries"
printf 'derivation alone (Argon2id, libsodium MODERATE): %.4f s, peak memory %d KiB\n' "$derive_best" "$peak"

classic_open=$(best tool classic show --diary Finder)
sealed_open=$(best tool sealed show --diary Finder)
budget=$(echo "$derive_best + 1.2 * $classic_open" | bc -l)
printf 'open (show): sealed %.4f s   classic %.4f s   derivation + 1.2 x classic %.4f s   ratio %s (goal <= 1)\n' \
  "$sealed_open" "$classic_open" "$budget" "$(ratio "$sealed_open" "$budget")"

# The commands' own work: a copy of the sealed diary whose key is wrapped
# with libsodium's least limits, so that the derivation (above) does not
# drown it.
cp -r "$work/sealed" "$work/light"
"$bench" cheapen "$work/light/D0000001.qmv"
light_open=$(best tool light show --diary Finder)
printf 'open (show), derivation at its least: sealed %.4f s   classic %.4f s   ratio %s\n' \
  "$light_open" "$classic_open" "$(ratio "$light_open" "$classic_open")"
for word in garden zeppelin; do
  classic_find=$(best tool classic find --diary Finder "$word")
  sealed_find=$(best tool light find --diary Finder "$word")
  printf 'find %-8s: sealed %.4f s (derivation at its least)   classic %.4f s   ratio %s (goal <= 2)\n' \
    "$word" "$sealed_find" "$classic_find" "$(ratio "$sealed_find" "$classic_find")"
done

seal_best=999; copy_best=999
for _ in 1 2 3; do
  rm -rf "$work/run"; cp -r "$work/fresh" "$work/run"; rm -f "$work/run.ini"; sync
  t0=$(now); tool run seal --diary Finder >/dev/null; t1=$(now)
  s=$(echo "$t1 - $t0" | bc -l)
  t0=$(now); cp "$work/fresh/D0000001.qmd" "$work/copy.qmd"; sync "$work/copy.qmd"; t1=$(now)
  c=$(echo "$t1 - $t0" | bc -l); rm -f "$work/copy.qmd"
  seal_best=$(echo "if ($s < $seal_best) $s else $seal_best" | bc -l)
  copy_best=$(echo "if ($c < $copy_best) $c else $copy_best" | bc -l)
done
reference=$(echo "$copy_best + $derive_best" | bc -l)
printf 'seal: %.4f s   flushed copy %.4f s + derivation = %.4f s   ratio %s (goal <= 3)\n' \
  "$seal_best" "$copy_best" "$reference" "$(ratio "$seal_best" "$reference")"

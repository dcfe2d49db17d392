#!/usr/bin/env bash
# The tireless user for as long as asked: batches of fresh seeds, each run
# for SOAK_STEPS steps, until SOAK_MINUTES (default 30) have passed. Prints
# each failing seed with its steps; exits non-zero when any seed failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/dev/tests/ui/ui_TirelessUserTest"
minutes=${SOAK_MINUTES:-30}
steps=${SOAK_STEPS:-400}
batch=25
end=$(( $(date +%s) + minutes * 60 ))
seed=${SOAK_FIRST_SEED:-1000}
runs=0; failed=0
export QT_QPA_PLATFORM=offscreen TZ=UTC LANG=C.UTF-8 LC_ALL=C.UTF-8
export HOME="$root/build/dev/test-home" XDG_RUNTIME_DIR="$root/build/dev/test-home/runtime"
mkdir -p "$XDG_RUNTIME_DIR"
while [ "$(date +%s)" -lt "$end" ]; do
  out=$(QM_SOAK_FIRST_SEED=$seed QM_SOAK_SEEDS=$batch QM_SOAK_STEPS=$steps "$bin" 2>&1) || true
  if grep -q '^FAIL!' <<<"$out"; then
    grep -A2 '^FAIL!' <<<"$out"
    failed=$(( failed + $(grep -c '^FAIL!  : TirelessUserTest::keepsEverySavedWord(seed [0-9]*) seed' <<<"$out") ))
  fi
  runs=$(( runs + batch )); seed=$(( seed + batch ))
done
echo "soak: $runs seeds of $steps steps ($(( runs * steps )) steps) in $minutes minutes, $failed failed"
[ "$failed" -eq 0 ]

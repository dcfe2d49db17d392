#!/usr/bin/env bash
# Launch to ready of the desktop program (ready = the newest entry on show and
# the event queue empty) with a diary of 10,000 entries, against a bare Qt
# Widgets window with one text box (bench/bare_window.cpp), under a virtual
# display: the time from just before the program is started (loading its
# libraries included) and the resident memory at that moment. Best of seven.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/release}
if [ ! -x "$build/src/app/quillmark" ] || [ ! -x "$build/bench/bare_window" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j2 --target quillmark bare_window ratio_bench progdir >/dev/null
fi
command -v xvfb-run >/dev/null || { echo "launch benchmark needs xvfb-run"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/ratio_bench" make-grow "$work/big"
"$build/bench/ratio_bench" make-small "$work/small"

cat > "$work/measure.sh" <<INNER
#!/usr/bin/env bash
set -euo pipefail
run() {
  local kind=\$1 out t0
  t0=\$EPOCHREALTIME
  if [ "\$kind" = bare ]; then
    out=\$("$build/bench/bare_window")
  else
    cp "$work/\$kind/D0000001.qmd" "$work/\$kind/run.qmd.src"
    out=\$(QT_QPA_PLATFORM=xcb "$build/src/app/quillmark" --storage "$work/\$kind" \
          --program-dir "$build/progdir" --settings "$work/\$kind.ini" --today 12-16-2026 \
          --open D0000001.qmd --report-ready)
    # Put the diary back as it was (the open appended today's record).
    mv "$work/\$kind/run.qmd.src" "$work/\$kind/D0000001.qmd"
  fi
  local us kb
  us=\$(echo "\$out" | sed -n 's/.*ready_epoch_us=\([0-9]*\).*/\1/p')
  kb=\$(echo "\$out" | sed -n 's/.*rss_kb=\([0-9]*\).*/\1/p')
  echo "\$(( us - \${t0/./} )) \$kb"
}
for kind in bare small big; do
  best=999999999; rss=0
  for i in 1 2 3 4 5 6 7; do
    read -r us kb < <(run "\$kind")
    if [ "\$us" -lt "\$best" ]; then best=\$us; rss=\$kb; fi
  done
  echo "\$kind \$best \$rss"
done
INNER
mkdir -m 700 "$work/runtime"
results=$(XDG_RUNTIME_DIR="$work/runtime" xvfb-run -a bash "$work/measure.sh")
field() { echo "$results" | awk -v k="$1" -v f="$2" '$1==k{print $f}'; }
bare=$(field bare 2); bare_rss=$(field bare 3)
small=$(field small 2); small_rss=$(field small 3)
big=$(field big 2); big_rss=$(field big 3)
printf 'bare Qt window: %.1f ms, %s KiB   10 entries: %.1f ms, %s KiB   10,000 entries: %.1f ms, %s KiB\n' \
  "$(echo "$bare / 1000" | bc -l)" "$bare_rss" "$(echo "$small / 1000" | bc -l)" "$small_rss" \
  "$(echo "$big / 1000" | bc -l)" "$big_rss"
printf 'launch, 10,000 entries against the bare window: time %.2f (goal <= 1.3), memory %.2f (goal <= 1.2)\n' \
  "$(echo "$big / $bare" | bc -l)" "$(echo "$big_rss / $bare_rss" | bc -l)"

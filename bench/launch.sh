#!/usr/bin/env bash
# Launch to ready of the desktop program (ready = the newest entry on show)
# with a diary of 10,000 entries against one of 10, under a virtual display,
# with the resident memory at that moment. Best of five runs each.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/release}
if [ ! -x "$build/src/app/quillmark" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j2 --target quillmark ratio_bench progdir >/dev/null
fi
command -v xvfb-run >/dev/null || { echo "launch benchmark needs xvfb-run"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/ratio_bench" make-grow "$work/big"
"$build/bench/ratio_bench" make-small "$work/small"

cat > "$work/measure.sh" <<INNER
#!/usr/bin/env bash
set -euo pipefail
for kind in small big; do
  best=999999; rss=0
  for i in 1 2 3 4 5; do
    cp "$work/\$kind/D0000001.qmd" "$work/\$kind/run.qmd.src"
    out=\$(QT_QPA_PLATFORM=xcb "$build/src/app/quillmark" --storage "$work/\$kind" \
          --program-dir "$build/progdir" --settings "$work/\$kind.ini" --today 12-16-2026 \
          --open D0000001.qmd --report-ready)
    # Put the diary back as it was (the open appended today's record).
    mv "$work/\$kind/run.qmd.src" "$work/\$kind/D0000001.qmd"
    ms=\$(echo "\$out" | sed -n 's/.*ready_ms=\([0-9]*\).*/\1/p')
    kb=\$(echo "\$out" | sed -n 's/.*rss_kb=\([0-9]*\).*/\1/p')
    if [ "\$ms" -lt "\$best" ]; then best=\$ms; rss=\$kb; fi
  done
  echo "\$kind \$best \$rss"
done
INNER
mkdir -m 700 "$work/runtime"
results=$(XDG_RUNTIME_DIR="$work/runtime" xvfb-run -a bash "$work/measure.sh")
small=$(echo "$results" | awk '$1=="small"{print $2}')
big=$(echo "$results" | awk '$1=="big"{print $2}')
small_rss=$(echo "$results" | awk '$1=="small"{print $3}')
big_rss=$(echo "$results" | awk '$1=="big"{print $3}')
printf '10 entries: %s ms, %s KiB resident   10,000 entries: %s ms, %s KiB resident   ratio %.2f (goal <= 1.2)\n' \
  "$small" "$small_rss" "$big" "$big_rss" "$(echo "$big / $small" | bc -l)"

#!/usr/bin/env bash
# The core builds without Qt, only platform/qt and platform/qtcore touch the
# platform's own services, and the command-line tool names no Qt code at all
# (the build itself checks that the linked tool loads no window library).
# A seam nobody checks is soon walked around.
set -euo pipefail
cd "$(dirname "$0")/.."
fail=0
if grep -rn -E '#include\s*<Q' src/core src/platform/*.h src/platform/fake src/platform/os 2>/dev/null; then
  echo "Qt include outside the Qt side"; fail=1
fi
if grep -rn -E '\b(QMessageBox|QSettings|QClipboard|QPrinter|QPrintDialog|QDate::currentDate|QDateTime::currentDateTime)\b' src --include='*.cpp' --include='*.h' \
     | grep -v -E '^src/platform/qt(core|_pdf|_print)?/' | grep -v -E '^[^:]+:[0-9]+:\s*//'; then
  echo "platform service named outside src/platform/qt and src/platform/qtcore"; fail=1
fi
# The print command's drawing module (src/cli/pdf_module) is loaded only by print.
if grep -rn -E '#include\s*[<"](Q|platform/qt)' src/cli 2>/dev/null | grep -v '^src/cli/pdf_module/'; then
  echo "Qt code named in the command-line tool"; fail=1
fi
# The core's folders, and the windows' folders, depend one way: no cycle of
# includes among them, so that each can be read, and tested, above the ones
# it uses. tsort names the folders of a cycle.
for tree in core ui; do
  edges=$(grep -rhoE --include='*.h' --include='*.cpp' -H "#include \"$tree/[a-z_]+/" "src/$tree" \
    | sed -E "s|^src/$tree/([a-z_]+)/[^:]*:#include \"$tree/([a-z_]+)/\$|\1 \2|" \
    | awk '$1 != $2' | sort -u)
  [ -n "$edges" ] || continue
  if ! loop=$(tsort <<<"$edges" 2>&1 >/dev/null); then
    echo "include cycle between folders of src/$tree:"; echo "$loop"; fail=1
  fi
done
exit $fail

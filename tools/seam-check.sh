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
# The core's folders depend one way: no two of them include each other's
# headers, so that each can be read, and tested, above the ones it uses.
core_edges=$(grep -rhoE --include='*.h' --include='*.cpp' -H '#include "core/[a-z_]+/' src/core \
  | sed -E 's|^src/core/([a-z_]+)/[^:]*:#include "core/([a-z_]+)/$|\1 \2|' | awk '$1 != $2' | sort -u)
while read -r from to; do
  [ -n "$from" ] || continue
  if grep -qx "$to $from" <<<"$core_edges"; then
    echo "include cycle between src/core/$from and src/core/$to"; fail=1
  fi
done <<<"$core_edges"
exit $fail

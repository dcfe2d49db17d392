#!/usr/bin/env bash
# The core builds without Qt, and only platform/qt touches the platform's own
# services. A seam nobody checks is soon walked around.
set -euo pipefail
cd "$(dirname "$0")/.."
fail=0
if grep -rn -E '#include\s*<Q' src/core src/platform/*.h src/platform/fake src/platform/os 2>/dev/null; then
  echo "Qt include outside the Qt side"; fail=1
fi
if grep -rn -E '\b(QMessageBox|QSettings|QClipboard|QPrinter|QPrintDialog|QDate::currentDate|QDateTime::currentDateTime)\b' src --include='*.cpp' --include='*.h' \
     | grep -v -E '^src/platform/qt(_pdf|_print)?/'; then
  echo "platform service named outside src/platform/qt"; fail=1
fi
exit $fail

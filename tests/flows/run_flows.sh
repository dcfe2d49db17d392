#!/usr/bin/env bash
# Drives the real desktop program the way a user does, on a virtual display
# with the openbox window manager: after each dialog or message closes, the
# window that opened it must be the active window and typed keys must reach
# it; F1 must open the help in dialogs. Each flow starts the program afresh
# on diaries of its own, made with quillmark-cli, in a private storage
# directory and settings file (no real diary or setting is touched).
#
#   tests/flows/run_flows.sh [BUILD_DIR] [FLOW...]
#
# BUILD_DIR defaults to build/dev; FLOW names a flow function without its
# "flow_" prefix (all flows when none is named). Exits 1 and names the
# flows that failed; a screenshot of each failure is kept in
# $QM_FLOWS_OUT (default: a directory under /tmp, printed at the end).
# Needs Xvfb, openbox, xdotool, xprop (x11-utils) and import (imagemagick).
set -uo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/dev}"
[ $# -gt 0 ] && shift
build="$(cd "$build" && pwd)"
program="$build/src/app/quillmark"
cli="$build/src/cli/quillmark-cli"
progdir="$build/progdir"
today="12-16-2026"

for tool in Xvfb openbox xdotool xprop import; do
  command -v "$tool" >/dev/null || { echo "run_flows: $tool is missing (tools/install-deps.sh)" >&2; exit 1; }
done
for f in "$program" "$cli"; do
  [ -x "$f" ] || { echo "run_flows: $f is missing: build it first" >&2; exit 1; }
done
[ -d "$progdir" ] || { echo "run_flows: $progdir is missing: build the progdir target" >&2; exit 1; }

work="$(mktemp -d /tmp/quillmark-flows.XXXXXX)"
out="${QM_FLOWS_OUT:-$work/shots}"
mkdir -p "$out"
xvfb_pid=""
wm_pid=""
app_pid=""

cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  # The screenshots and logs of a failed run stay; the diaries go.
  rm -rf "$work/flow"
  [ "$keep_work" = 1 ] || rm -rf "$work"
}
keep_work=0
[ -n "${QM_FLOWS_OUT:-}" ] && keep_work=1
trap cleanup EXIT

# ---- the display and the window manager

start_display() {
  local n
  for n in $(seq 57 99); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    local i
    for i in $(seq 50); do
      xprop -root >/dev/null 2>&1 && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$xvfb_pid" 2>/dev/null && xprop -root >/dev/null 2>&1; then
      openbox --sm-disable >"$work/openbox.log" 2>&1 &
      wm_pid=$!
      for i in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
        sleep 0.1
      done
      echo "run_flows: openbox did not start" >&2
      return 1
    fi
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  done
  echo "run_flows: no free display" >&2
  return 1
}

# ---- helpers a flow uses

flow_name=""
failure=""

fail() {
  [ -n "$failure" ] && return 1
  failure="$*"
  import -window root "$out/$flow_name.png" 2>/dev/null
  return 1
}

active_name() { xdotool getactivewindow getwindowname 2>/dev/null | head -1; }

# Waits until the active window's title matches the extended regular
# expression (whole title); fails the flow after a few seconds.
expect_active() {
  local pattern="$1" i name=""
  for i in $(seq 60); do
    name="$(active_name)"
    [[ "$name" =~ ^($pattern)$ ]] && return 0
    sleep 0.1
  done
  fail "expected the active window \"$pattern\", found \"${name:-none}\""
}

# Waits until a visible window's title matches; it need not be active.
expect_window() {
  local pattern="$1" i
  for i in $(seq 60); do
    xdotool search --onlyvisible --name "^($pattern)\$" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "expected a window \"$pattern\" on show"
}

expect_no_window() {
  local pattern="$1"
  sleep 0.5
  xdotool search --onlyvisible --name "^($pattern)\$" >/dev/null 2>&1 &&
    fail "a window \"$pattern\" is on show"
  return 0
}

# Keys to whatever window has the keyboard, as a user types them.
keys() { xdotool key --delay 60 "$@"; sleep 0.3; }
type_text() { xdotool type --delay 30 "$1"; sleep 0.3; }

# A fresh storage directory and settings file for the flow; drive A: is a
# folder of the flow.
new_world() {
  world="$work/flow/$flow_name"
  rm -rf "$world"
  mkdir -p "$world/storage" "$world/home" "$world/floppy"
  cat >"$world/settings.ini" <<INI
[Form]
Top=0
Left=0
Height=9600
Width=13200
WindowState=0

[FileAccess]
Directory=$world/storage/

[Drives]
A:=$world/floppy
INI
}

qm_cli() {
  HOME="$world/home" XDG_CONFIG_HOME="$world/home/.config" \
    "$cli" --storage "$world/storage/" --program-dir "$progdir" --settings "$world/settings.ini" "$@"
}

# A diary with one entry, two days before "today".
make_diary() {
  local name="$1" password="${2:-}"
  QUILLMARK_PASSWORD="$password" qm_cli --today 12-14-2026 create "$name" >/dev/null &&
    printf 'Written on Monday.\n' |
      QUILLMARK_PASSWORD="$password" qm_cli --today 12-14-2026 write --diary "$name"
}

# The text of today's entry as stored.
entry_text() {
  QUILLMARK_PASSWORD="${2:-}" qm_cli show --diary "$1" --date "$today" 2>&1
}

# Any arguments go to the program after its usual ones.
start_program() {
  (cd "$progdir" && HOME="$world/home" XDG_CONFIG_HOME="$world/home/.config" \
    QT_QPA_PLATFORM=xcb exec "$program" --storage "$world/storage/" --program-dir "$progdir" \
      --settings "$world/settings.ini" --today "$today" "$@" >"$world/program.log" 2>&1) &
  app_pid=$!
}

# Ends the program with Ctrl+Q from the diary window, as the user would,
# answering Yes when the closing asks whether to save.
exit_program() {
  keys ctrl+q
  local i
  for i in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || { wait "$app_pid" 2>/dev/null; app_pid=""; return 0; }
    [[ "$(active_name)" == "Save?" ]] && keys Return
    sleep 0.1
  done
  fail "the program did not end after Ctrl+Q"
}

stop_program() {
  [ -z "$app_pid" ] && return 0
  kill "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  app_pid=""
}

# Opens the only diary of the list (no password).
open_first_diary() {
  expect_active "Open A Diary" || return 1
  keys Return
  expect_active "Quillmark - \\[$1's Diary\\]"
}

# Typed text reaches today's entry and is there after the program ends.
typing_reaches_the_entry() {
  local name="$1" words="$2" password="${3:-}"
  keys ctrl+End
  type_text " $words"
  exit_program || return 1
  local text
  text="$(entry_text "$name" "$password")"
  [[ "$text" == *"$words"* ]] || fail "today's entry lacks \"$words\": $text"
}

# ---- the flows

# A wrong password, then the right one: the diary window takes the keys.
flow_password() {
  make_diary "Anne Smith" "secret" || return 1
  start_program
  expect_active "Open A Diary" || return 1
  keys Return
  expect_active "Password Protected" || return 1
  type_text "wrong"
  keys Return
  expect_active "Invalid Password" || return 1
  keys Return
  expect_active "Open A Diary" || return 1
  keys Return
  expect_active "Password Protected" || return 1
  type_text "secret"
  keys Return
  expect_active "Quillmark - \\[Anne Smith's Diary\\]" || return 1
  typing_reaches_the_entry "Anne Smith" "Typed after the password." "secret"
}

# Backup To Floppy, OK on "Backed-Up".
flow_backup() {
  make_diary "Anne Smith" || return 1
  start_program
  open_first_diary "Anne Smith" || return 1
  keys alt+f b
  expect_active "Backup To Floppy" || return 1
  keys Return
  expect_active "Backed-Up" || return 1
  keys Return
  expect_active "Quillmark - \\[Anne Smith's Diary\\]" || return 1
  [ -f "$world/floppy/D0000001.dbk" ] || fail "no backup copy on drive A:" || return 1
  typing_reaches_the_entry "Anne Smith" "Typed after the backup."
}

# Remove Diary, Yes: the main window takes the keys (Ctrl+O opens the list).
flow_remove() {
  make_diary "Anne Smith" || return 1
  make_diary "Bob Jones" || return 1
  start_program
  expect_active "Open A Diary" || return 1
  keys Return
  expect_active "Quillmark - \\[.*'s Diary\\]" || return 1
  keys alt+f r
  expect_active "Permanently Remove Diary" || return 1
  keys Return
  expect_active "Remove Diary\\?|Are You Sure\\?|.*[Ss]ure.*" || return 1
  keys Return
  expect_active "Quillmark" || return 1
  keys ctrl+o
  expect_active "Open A Diary" || return 1
  keys Escape
  expect_active "Quillmark" || return 1
  stop_program
}

# Two exports in a row, OK on "Complete" each time.
flow_export() {
  make_diary "Anne Smith" || return 1
  start_program
  open_first_diary "Anne Smith" || return 1
  local round
  for round in 1 2; do
    keys alt+f e
    # The second export first says the entries were exported already.
    if [ "$round" = 2 ]; then
      expect_active "Already Exported" || return 1
      keys Return
    fi
    expect_active "Export Entries" || return 1
    keys alt+x
    if [ "$round" = 2 ]; then
      expect_active "Overwrite\\?" || return 1
      keys Return
    fi
    expect_active "Complete" || return 1
    keys Return
    expect_active "Quillmark - \\[Anne Smith's Diary\\]" || return 1
  done
  [ -f "$world/floppy/Exported.qmx" ] || fail "nothing exported to drive A:" || return 1
  typing_reaches_the_entry "Anne Smith" "Typed after two exports."
}

# Anne's diary exported as JSON to the proposed file in the home folder,
# then imported into Bob's: the merged entry is on disk after the program
# ends, and typing reaches Bob's entry after the dialogs.
flow_open_formats() {
  # Anne's made last, so that the open list proposes her diary.
  qm_cli --today 12-14-2026 create "Bob Jones" >/dev/null &&
    printf 'Bob on Monday.\n' | qm_cli --today 12-14-2026 write --diary "Bob Jones" || return 1
  make_diary "Anne Smith" || return 1
  start_program
  open_first_diary "Anne Smith" || return 1
  keys alt+f t
  expect_active "Export to Other Formats" || return 1
  # The format list has the keys: "q" is Quillmark JSON.
  keys q Return
  expect_active "Export to Other Formats" || return 1
  keys Return
  expect_active "Quillmark - \\[Anne Smith's Diary\\]" || return 1
  grep -q '"text": "Written on Monday."' "$world/home/Exported.json" ||
    fail "the JSON export lacks Anne's entry" || return 1
  keys ctrl+o
  expect_active "Open A Diary" || return 1
  keys Down Return
  expect_active "Quillmark - \\[Bob Jones's Diary\\]" || return 1
  keys alt+f f
  expect_active "Import from Other Formats" || return 1
  keys Tab space
  expect_active "Open" || return 1
  type_text "Exported.json"
  keys Return
  expect_active "Import from Other Formats" || return 1
  keys Return
  expect_active "Import from Other Formats" || return 1
  keys Return
  expect_active "Quillmark - \\[Bob Jones's Diary\\]" || return 1
  typing_reaches_the_entry "Bob Jones" "Typed after the import." || return 1
  local merged
  merged="$(qm_cli show --diary "Bob Jones" --date 12-14-2026 2>&1)"
  [[ "$merged" == *"Bob on Monday."*"Written on Monday."* ]] ||
    fail "Bob's Monday is not merged: $merged"
}

# Printing a From/To range (to a PDF file: the virtual display has no
# printer), OK on "Finished printing.".
flow_print() {
  make_diary "Anne Smith" || return 1
  start_program
  open_first_diary "Anne Smith" || return 1
  type_text "Printed today."
  keys ctrl+p
  expect_active "Print Entires" || return 1
  # The options have no access keys: the arrows move from Print All to
  # Print From/To, whose dates are already those of the diary's entries.
  keys Down Down
  keys alt+p
  expect_active "Print to PDF File" || return 1
  type_text "$world/range.pdf"
  keys Return
  expect_active "Finished" || return 1
  keys Return
  expect_active "Quillmark - \\[Anne Smith's Diary\\]" || return 1
  [ -s "$world/range.pdf" ] || fail "no PDF printed" || return 1
  typing_reaches_the_entry "Anne Smith" "Typed after printing."
}

# F1 in the welcome dialog opens the help; closing the help gives the keys
# back to the dialog.
flow_help_welcome() {
  start_program
  expect_active "Welcome to Quillmark!" || return 1
  keys F1
  expect_active "Quillmark Help" || return 1
  import -window root "$out/help_welcome.png" 2>/dev/null
  keys Escape
  expect_active "Welcome to Quillmark!" || return 1
  keys alt+l
  expect_active "Quillmark" || return 1
  stop_program
}

# F1 in the spelling check opens the help, with no "Use Buttons on right".
flow_help_spelling() {
  make_diary "Anne Smith" || return 1
  start_program
  open_first_diary "Anne Smith" || return 1
  type_text "Teh garden"
  keys ctrl+y
  expect_active "Check Spelling" || return 1
  sleep 1
  keys F1
  expect_active "Quillmark Help" || return 1
  expect_no_window "Use Buttons on right" || return 1
  keys Escape
  expect_active "Check Spelling" || return 1
  stop_program
}

# F1 in Preferences and in Backup To Floppy, then in the diary window.
flow_help_dialogs() {
  make_diary "Anne Smith" || return 1
  start_program
  open_first_diary "Anne Smith" || return 1
  keys alt+t p
  expect_active "Preferences" || return 1
  keys F1
  expect_active "Quillmark Help" || return 1
  import -window root "$out/help_preferences.png" 2>/dev/null
  keys Escape
  expect_active "Preferences" || return 1
  keys Escape
  expect_active "Quillmark - \\[Anne Smith's Diary\\]" || return 1
  keys alt+f b
  expect_active "Backup To Floppy" || return 1
  keys F1
  expect_active "Quillmark Help" || return 1
  keys Escape
  expect_active "Backup To Floppy" || return 1
  keys Escape
  expect_active "Quillmark - \\[Anne Smith's Diary\\]" || return 1
  # In the diary window F1 is the Help menu's Contents.
  keys F1
  expect_active "Quillmark Help" || return 1
  keys Escape
  expect_active "Quillmark - \\[Anne Smith's Diary\\]" || return 1
  typing_reaches_the_entry "Anne Smith" "Typed after the help."
}

# ---- running them

# Change Password: the name box shows the name with the caret after it, so
# what the user types is added to the name, never typed over it.
flow_name_password() {
  make_diary "Anne Smith" || return 1
  start_program
  open_first_diary "Anne Smith" || return 1
  keys alt+f c
  expect_active "Change Name/Password" || return 1
  type_text "son"
  # Enter moves through the boxes to Save, and Save stores the name.
  keys Return Return Return Return
  expect_active "Quillmark - \\[Anne Smithson's Diary\\]" || return 1
  qm_cli list | grep -q "Anne Smithson" || fail "the new name is not stored: $(qm_cli list)"
}

# Change Password seals the diary: Tab reaches "Seal this diary" after the
# password boxes, Yes to the question, the keys come back to the entry
# window after the work; the diary then opens with its password in any
# capitals, and its file holds no text.
flow_seal() {
  make_diary "Anne Smith" "Secret" || return 1
  start_program
  expect_active "Open A Diary" || return 1
  keys Return
  expect_active "Password Protected" || return 1
  type_text "Secret"
  keys Return
  expect_active "Quillmark - \\[Anne Smith's Diary\\]" || return 1
  keys alt+f c
  expect_active "Change Name/Password" || return 1
  keys Tab Tab Tab space Tab Return
  expect_active "Seal Diary\\?" || return 1
  keys Return
  expect_active "Quillmark - \\[Anne Smith's Diary\\]" || return 1
  [ -f "$world/storage/D0000001.qmv" ] || fail "no seal file after sealing" || return 1
  typing_reaches_the_entry "Anne Smith" "Typed after sealing." "sECRET" || return 1
  ! grep -q -e "Monday" -e "Typed after" "$world/storage/D0000001.qmd" ||
    fail "the sealed data file holds an entry's text"
}

# The program started on a diary, written in, has loaded nothing its
# window does not show: no image-format plugin (the pictures are drawn, or
# read as the PNG they are) and no print support (a module loaded at the
# first print).
flow_lean_start() {
  make_diary "Anne Smith" || return 1
  start_program --open "Anne Smith"
  expect_active "Quillmark - \\[Anne Smith's Diary\\]" || return 1
  type_text "Nothing else loaded."
  local loaded
  loaded="$(grep -o -E '/[^ ]*(/imageformats/|libQt6PrintSupport)[^ ]*' "/proc/$app_pid/maps" | sort -u)"
  [ -z "$loaded" ] || fail "loaded with the diary open: $(echo $loaded)" || return 1
  typing_reaches_the_entry "Anne Smith" "Typed at the end."
}

all_flows=(lean_start password backup remove export open_formats print name_password seal help_welcome help_spelling
  help_dialogs)
flows=("$@")
[ ${#flows[@]} -eq 0 ] && flows=("${all_flows[@]}")

start_display || exit 1
failed=()
for flow in "${flows[@]}"; do
  if ! declare -F "flow_$flow" >/dev/null; then
    echo "run_flows: no flow \"$flow\" (flows: ${all_flows[*]})" >&2
    failed+=("$flow")
    continue
  fi
  flow_name="$flow"
  failure=""
  new_world
  started=$SECONDS
  "flow_$flow"
  stop_program
  if [ -n "$failure" ]; then
    echo "FAIL $flow: $failure (screenshot $out/$flow.png)"
    failed+=("$flow")
  else
    echo "ok   $flow ($((SECONDS - started)) s)"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  keep_work=1
  echo "run_flows: failed: ${failed[*]}"
  exit 1
fi
echo "run_flows: all ${#flows[@]} flows passed"

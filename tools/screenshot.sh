#!/usr/bin/env bash
# Takes docs/screenshot.png: the desktop program on a virtual display with a
# small prepared diary, in a private storage directory and settings file so
# that no real diary or setting is touched. Needs the dev build (make build).
#   tools/screenshot.sh [OUTPUT.png]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QM_BUILD_DIR:-$root/build/dev}"
out="${1:-$root/docs/screenshot.png}"
wait_seconds="${SCREENSHOT_WAIT:-5}"

install_missing() {
  local missing=()
  command -v import >/dev/null || missing+=(imagemagick)
  command -v xvfb-run >/dev/null || missing+=(xvfb xauth)
  # Only to press Enter in the open dialog; without it the shot shows that dialog.
  command -v xdotool >/dev/null || missing+=(xdotool)
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
install_missing

program="$build/src/app/quillmark"
cli="$build/src/cli/quillmark-cli"
progdir="$build/progdir"
for f in "$program" "$cli"; do
  [ -x "$f" ] || { echo "Missing $f. Run: make build" >&2; exit 1; }
done
[ -d "$progdir" ] || { echo "Missing $progdir. Run: make build" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
storage="$work/storage/"
settings="$work/settings.ini"
mkdir -p "$storage" "$work/home"
# The tools fall back to the user's settings store; keep them off the real one.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
unset QUILLMARK_PASSWORD

# A diary of three days, written as its owner would have written it.
"$cli" --storage "$storage" --program-dir "$progdir" --today 12-14-2026 create "Anne Smith" >/dev/null
write() {
  "$cli" --storage "$storage" --program-dir "$progdir" --today "$1" write --diary "Anne Smith"
}
write 12-14-2026 <<'TEXT'
Started this diary today. The first snow of the winter fell in the afternoon and the garden looks like a different place.
TEXT
write 12-15-2026 <<'TEXT'
Long walk by the river with Tom. We talked about the trip in spring and made a list of the places we want to see. Must remember to book the train before the end of the month.
TEXT
write 12-16-2026 <<'TEXT'
Quiet morning. Finished the book Margaret lent me - a slow start, but the last chapters were wonderful.

Tomorrow: post office, buy candles, call Mum.
TEXT

# The window fills the virtual screen exactly: 13200 x 9600 twips are
# 880 x 640 pixels at the 96 dots per inch of the virtual display.
cat >"$settings" <<INI
[Form]
Top=0
Left=0
Height=9600
Width=13200
WindowState=0

[FileAccess]
Directory=$storage
INI

export QM_PROGRAM="$program" QM_PROGDIR="$progdir" QM_STORAGE="$storage" \
       QM_SETTINGS="$settings" QM_OUT="$out" QM_WAIT="$wait_seconds"
xvfb-run -a -s "-screen 0 880x640x24" bash -c '
  set -eu
  cd "$QM_PROGDIR"
  "$QM_PROGRAM" --storage "$QM_STORAGE" --program-dir "$QM_PROGDIR" \
      --settings "$QM_SETTINGS" --today 12-16-2026 &
  pid=$!
  sleep "$QM_WAIT"
  # The program asks which diary to open; the only one is chosen already
  # and has no password, so Enter opens it.
  if command -v xdotool >/dev/null; then
    xdotool key Return
    sleep 2
    # An opened diary brings back its own window placement; the shot wants
    # the whole screen.
    for w in $(xdotool search --onlyvisible --name "^Quillmark" 2>/dev/null); do
      xdotool windowmove "$w" 0 0 windowsize "$w" 880 640 || true
    done
    sleep 1
  fi
  import -window root "$QM_OUT"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
'
echo "Screenshot written to $out"

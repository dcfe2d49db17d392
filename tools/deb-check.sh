#!/usr/bin/env bash
# The Debian package on a clean Debian bookworm, as a user would meet it: a
# base system made once with debootstrap (build/deb-check/base), copied
# afresh for every run, the package installed there with apt from its file,
# then both programs run, the manual page, the menu entry and the metainfo
# looked for. Run by hand as root after `make deb` (debootstrap, chroot and
# mount need root); not part of make test. Stops at the first check that
# fails, saying which.
#
#   bash tools/deb-check.sh [build/release/quillmark_X_amd64.deb]
#
# DEB_CHECK_MIRROR (default http://deb.debian.org/debian) and DEB_CHECK_DIR
# (default build/deb-check) change where the base system comes from and
# where it is kept; DEB_CHECK_KEEP=1 leaves the used system behind.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deb=${1:-$(ls -t "$root"/build/release/quillmark_*.deb 2>/dev/null | head -n1 || true)}
[ -n "$deb" ] && [ -f "$deb" ] || { echo "deb-check: no package; run make deb first" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "deb-check: needs root (debootstrap, chroot, mount)" >&2; exit 2; }
mirror=${DEB_CHECK_MIRROR:-http://deb.debian.org/debian}
dir=${DEB_CHECK_DIR:-$root/build/deb-check}
base="$dir/base"
sys="$dir/run"
name=$(basename "$deb")

step() { printf '== %s\n' "$*"; }
fail() { printf 'deb-check: FAILED: %s\n' "$*" >&2; exit 1; }

if ! command -v debootstrap >/dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
fi
if [ ! -x "$base/usr/bin/apt-get" ]; then
  step "debootstrap bookworm from $mirror (once; kept in $base)"
  rm -rf "$base.part"
  mkdir -p "$dir"
  debootstrap bookworm "$base.part" "$mirror" >"$dir/debootstrap.log" 2>&1 ||
    fail "debootstrap could not make the base system (see $dir/debootstrap.log)"
  mv "$base.part" "$base"
fi

# Only this script's own mount is undone, whatever happens.
mounted=""
cleanup() {
  [ -n "$mounted" ] && umount "$sys/proc" 2>/dev/null || true
  [ -n "${DEB_CHECK_KEEP:-}" ] || rm -rf "$sys"
}
trap cleanup EXIT
rm -rf "$sys"
cp -a "$base" "$sys"
mount -t proc proc "$sys/proc"
mounted=1
cp /etc/resolv.conf "$sys/etc/resolv.conf"
cp "$deb" "$sys/tmp/$name"

# A login's plain surroundings: no display, no settings of the machine's.
in_sys() {
  chroot "$sys" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin \
    HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}

step "apt install ./$name"
in_sys apt-get update -qq || fail "apt-get update in the clean system"
in_sys sh -c "cd /tmp && apt-get install -y -q ./$name" >"$dir/apt-install.log" 2>&1 ||
  { tail -n 20 "$dir/apt-install.log" >&2; fail "apt install ./$name"; }
grep -E '^(Setting up|The following NEW)' "$dir/apt-install.log" | tail -n 3 || true

step "quillmark --version"
out=$(in_sys quillmark --version 2>&1) || fail "quillmark --version: $out"
echo "$out"
[[ "$out" == quillmark\ * ]] || fail "quillmark --version printed: $out"

step "quillmark-cli --help"
out=$(in_sys quillmark-cli --help 2>&1) || fail "quillmark-cli --help: $out"
grep -q 'export' <<<"$out" || fail "quillmark-cli --help lists no export: $out"
echo "$out" | head -n 3

step "quillmark-cli list on an empty storage directory"
in_sys mkdir -p /tmp/storage
out=$(in_sys quillmark-cli --storage /tmp/storage/ list 2>&1) || fail "list: $out"
[ -z "$out" ] || fail "list on an empty storage printed: $out"
echo "(nothing listed, exit 0)"

step "a diary written, shown, exported and printed with the installed tool"
in_sys quillmark-cli --storage /tmp/storage/ create "deb check" >/dev/null || fail "create"
in_sys sh -c 'echo "Installed from the package." |
  quillmark-cli --storage /tmp/storage/ write --diary "deb check"' || fail "write"
out=$(in_sys quillmark-cli --storage /tmp/storage/ show --diary "deb check" 2>&1) || fail "show: $out"
grep -q 'Installed from the package.' <<<"$out" || fail "show printed: $out"
in_sys quillmark-cli --storage /tmp/storage/ export --diary "deb check" --format markdown \
  --to /tmp/out.md >/dev/null || fail "export --format markdown"
out=$(in_sys quillmark-cli --storage /tmp/storage/ print --diary "deb check" --all \
  --pdf /tmp/out.pdf 2>&1) || fail "print --pdf (the print module): $out"
[ "$(head -c 5 "$sys/tmp/out.pdf")" = "%PDF-" ] || fail "print wrote no PDF"
echo "show, export --format markdown, print --pdf: done"

step "the default print face, Arial, as Liberation's metric-compatible face"
for face in Arial; do
  got=$(in_sys fc-match "$face" 2>&1) || fail "fc-match $face: $got"
  echo "$face -> $got"
  grep -q 'Liberation' <<<"$got" || fail "$face is drawn as $got: the print's line breaks would move"
done

step "the desktop program starts (offscreen platform, stopped after 5 s)"
rc=0
in_sys env QT_QPA_PLATFORM=offscreen timeout 5 quillmark >"$dir/quillmark-start.log" 2>&1 || rc=$?
[ "$rc" -eq 124 ] || { cat "$dir/quillmark-start.log" >&2; fail "quillmark ended at once (exit $rc)"; }
echo "still running after 5 s"

step "manual page"
if in_sys sh -c 'command -v man' >/dev/null; then
  in_sys man -w quillmark-cli || fail "man -w quillmark-cli"
else
  page=$(in_sys sh -c 'ls /usr/share/man/man1/quillmark-cli.1*' 2>/dev/null) ||
    fail "no /usr/share/man/man1/quillmark-cli.1*"
  echo "$page (man-db is not in a base system)"
fi

step "menu entry, icon and metainfo"
for f in /usr/share/applications/quillmark.desktop \
         /usr/share/metainfo/org.quillmark.Quillmark.metainfo.xml; do
  [ -s "$sys$f" ] || fail "missing $f"
  echo "$f"
done
exec_line=$(grep -m1 '^Exec=' "$sys/usr/share/applications/quillmark.desktop")
program=${exec_line#Exec=}
program=${program%% *}
in_sys sh -c "command -v $program" >/dev/null || fail "the menu entry's $program is not installed"
icon=$(grep -m1 '^Icon=' "$sys/usr/share/applications/quillmark.desktop")
icon=${icon#Icon=}
in_sys sh -c "ls /usr/share/icons/hicolor/*/apps/$icon.*" >/dev/null 2>&1 ||
  fail "the menu entry's icon $icon is not installed"
echo "Exec $program and Icon $icon are installed"

step "what the package depends on"
in_sys dpkg-query -W -f='${Depends}\n' quillmark
echo "deb-check: all checks passed"

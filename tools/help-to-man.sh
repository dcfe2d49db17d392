#!/usr/bin/env bash
# Makes the manual page of quillmark-cli from its --help, so the two never
# disagree: help-to-man.sh PROGRAM VERSION OUTPUT
set -euo pipefail
program=$1 version=$2 output=$3
"$program" --help | awk -v version="$version" '
  function esc(s) { gsub(/\\/, "\\e", s); gsub(/-/, "\\-", s); sub(/^[.\x27]/, "\\\\\\&&", s); return s }
  BEGIN {
    print ".TH QUILLMARK-CLI 1 \"\" \"Quillmark " version "\" \"User Commands\""
    print ".SH NAME"
    print "quillmark-cli \\- the command-line tool of Quillmark, a personal diary"
  }
  NR == 1 { sub(/^Usage: /, ""); print ".SH SYNOPSIS"; print ".B quillmark-cli"; sub(/^quillmark-cli /, ""); print esc($0); print ".SH DESCRIPTION"; next }
  /^[A-Z][A-Za-z ]*:$/ { sub(/:$/, ""); print ".SH " toupper($0); next }
  /^$/ { print ".PP"; next }
  /^      / { sub(/^ +/, ""); print esc($0); next }
  /^  / { sub(/^ +/, ""); print ".TP"; print "\\fB" esc($0) "\\fR"; next }
  { print esc($0) }
' >"$output"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Text as Notepad reads it on every Windows: UTF-8 with a byte-order mark, CR LF line ends.
#   notepad-text.sh text IN OUT    a text file as it is
#   notepad-text.sh guide IN OUT   a guide in Markdown: its links to other guides name the .txt
#   notepad-text.sh man IN OUT     a manual page as man shows it, with no emphasis
set -euo pipefail
kind=$1 in=$2 out=$3
{
  printf '\357\273\277'
  case "$kind" in
    text) cat "$in" ;;
    guide) sed 's/\([A-Za-z0-9_-]\)\.md\([)#]\)/\1.txt\2/g' "$in" ;;
    man) groff -man -Tutf8 -Kutf-8 -P-cbou "$in" ;;
    *) echo "notepad-text.sh: unknown kind $kind" >&2; exit 2 ;;
  esac | sed 's/\r*$/\r/'
} > "$out.part"
mv "$out.part" "$out"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The man pages as man and groff render them: no warnings, the sections a reader looks for, an
# English and a Japanese page for each program, and every option and variable of the program's
# own --help. Usage: man_pages_test.sh MAN-DIR PROGRAM-DIR
set -uo pipefail
mandir="$1"
bindir="$2"
if ! command -v man >/dev/null || ! command -v groff >/dev/null || ! command -v col >/dev/null; then
  echo "man_pages: man, groff or col is missing (apt-get install man-db groff bsdextrautils); skipped" >&2
  exit 77
fi
export LC_ALL=C.UTF-8 MANWIDTH=80
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

english=(NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES "SEE ALSO")
japanese=(名前 書式 説明 オプション 終了ステータス 例 関連項目)

check_page() {
  local page="$1"
  shift
  local said
  said="$(man --warnings -l -E UTF-8 "$page" 2>&1 >/dev/null)"
  [ -z "$said" ] || fail "man warns on $page: $said"
  said="$(groff -man -Tutf8 -K utf-8 -ww -z "$page" 2>&1)"
  [ -z "$said" ] || fail "groff warns on $page: $said"
  local text
  text="$(man -l -E UTF-8 "$page" 2>/dev/null | col -b)"
  for section in "$@"; do
    grep -qx "$section" <<<"$text" || fail "$page has no $section section"
  done
  local name
  name="$(basename "$page" .1)"
  [ -x "$bindir/$name" ] || return 0
  # the options and variables of --help, each as it is written there
  for word in $("$bindir/$name" --help | grep -oE -- '(^|[ [(,])--?[A-Za-z][A-Za-z-]*|TVK_[A-Z]+' | tr -d ' [(,' | sort -u); do
    grep -qF -- "$word" <<<"$text" || fail "$page does not mention $word of $name --help"
  done
}

shopt -s nullglob
pages=("$mandir"/man1/*.1)
[ ${#pages[@]} -gt 0 ] || fail "no man pages in $mandir/man1"
for page in "${pages[@]}"; do
  check_page "$page" "${english[@]}"
  twin="$mandir/ja/man1/$(basename "$page")"
  if [ -f "$twin" ]; then check_page "$twin" "${japanese[@]}"; else fail "no Japanese page for $page"; fi
done
for twin in "$mandir"/ja/man1/*.1; do
  [ -f "$mandir/man1/$(basename "$twin")" ] || fail "no English page for $twin"
done

exit $((failures > 0))

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# cmake --install into a fresh prefix: exactly the programs, man pages, documents and sample,
# each as built or as written; the documents' links lead to installed files; and the installed
# tvk, started where there is no RENSYU00.TK, runs the installed sample.
# Usage: install_test.sh CMAKE BUILD-DIR SOURCE-DIR PROGRAM...
set -euo pipefail
cmake="$1"
build="$(realpath "$2")"
source="$(realpath "$3")"
shift 3
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tests/install/expected_files.sh
. "$here/expected_files.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; exit 1; }

expected_files "$source" "$@" >"$work/want"
(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$work/got"
diff -u "$work/want" "$work/got" >"$work/diff" || { fail "installed files (- wanted, + found)"; cat "$work/diff"; }

for program in "$@"; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
  cmp -s "$build/$program" "$prefix/bin/$program" || fail "bin/$program is not the program built"
done
cmp -s "$source/samples/RENSYU00.TK" "$prefix/share/tvk/RENSYU00.TK" || fail "the sample differs from samples/"
for doc in README.md LICENSE CHANGELOG.md; do
  cmp -s "$source/$doc" "$prefix/share/doc/tvk/$doc" || fail "$doc differs from the source tree"
done
# each page as written, with the prefix installed to in place of PREFIX
if [ -d "$prefix/share/man" ]; then
  for page in $(cd "$prefix/share/man" && find . -type f -name '*.gz'); do
    source_page="$source/man/${page%.gz}"
    sed "s|\\\\%PREFIX|\\\\%$prefix|g" "$source_page" >"$work/page"
    gzip -dc "$prefix/share/man/$page" | cmp -s - "$work/page" || fail "man page $page is not man/${page%.gz} for $prefix"
    if gzip -dc "$prefix/share/man/$page" | grep -q PREFIX; then fail "man page $page still says PREFIX"; fi
  done
  LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$prefix/share/man/man1/tvk.1.gz" 2>/dev/null | grep -qF "$prefix/share/tvk/RENSYU00.TK" ||
    fail "the installed tvk(1) does not name the installed sample $prefix/share/tvk/RENSYU00.TK"
fi
for file in copyright changelog.gz; do
  [ -s "$prefix/share/doc/tvk/$file" ] || fail "share/doc/tvk/$file is missing or empty"
done
grep -q '^License: Expat' "$prefix/share/doc/tvk/copyright" || fail "copyright names no licence"

# Relative links of the installed documents, [text](target), lead to installed files.
while IFS= read -r doc; do
  dir="$(dirname "$doc")"
  { grep -oE '\]\([^)#[:space:]]+' "$doc" || true; } | sed 's/^](//' | { grep -vE '^[a-z]+:' || true; } | while IFS= read -r target; do
    # CONTRIBUTING.md is for those who change tvk, and stays in the source tree
    [ "$(basename "$target")" = CONTRIBUTING.md ] || [ -e "$dir/$target" ] || echo "FAIL: ${doc#"$prefix/"} links $target, which is not installed"
  done
done < <(find "$prefix/share/doc/tvk" -name '*.md') >"$work/links"
if [ -s "$work/links" ]; then
  cat "$work/links"
  failures=$((failures + $(wc -l <"$work/links")))
fi

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "installed files: $(wc -l <"$work/got"), as wanted"

exec "$source/tests/e2e/run.sh" "$prefix/bin/tvk" installed_sample.py

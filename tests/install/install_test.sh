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
for doc in README.md LICENSE CHANGELOG.md CONTRIBUTING.md; do
  cmp -s "$source/$doc" "$prefix/share/doc/tvk/$doc" || fail "$doc differs from the source tree"
done
if [ -d "$prefix/share/man" ]; then
  for page in $(cd "$prefix/share/man" && find . -type f); do
    cmp -s "$source/man/$page" "$prefix/share/man/$page" || fail "man page $page differs from man/"
  done
fi

# Relative links of the installed documents, [text](target), lead to installed files.
while IFS= read -r doc; do
  dir="$(dirname "$doc")"
  { grep -oE '\]\([^)#[:space:]]+' "$doc" || true; } | sed 's/^](//' | { grep -vE '^[a-z]+:' || true; } | while IFS= read -r target; do
    [ -e "$dir/$target" ] || echo "FAIL: ${doc#"$prefix/"} links $target, which is not installed"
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

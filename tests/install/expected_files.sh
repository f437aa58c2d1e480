# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# What an installation holds, relative to its prefix, one a line, sorted: the programs given as
# arguments, the man pages and documents of the source tree at $source, the sample.
expected_files() {
  local source="$1"
  shift
  {
    for program in "$@"; do echo "bin/$program"; done
    if [ -d "$source/man" ]; then
      # gzipped, as Debian's policy wants
      (cd "$source/man" && find . -type f -regex '.*/man[1-9]/[^/]*\.[1-9]' | sed 's|^\./|share/man/|; s|$|.gz|')
    fi
    for doc in README.md LICENSE CHANGELOG.md copyright changelog.gz; do echo "share/doc/tvk/$doc"; done
    (cd "$source/docs" && find . -maxdepth 1 -type f -name '*.md' | sed 's|^\./|share/doc/tvk/docs/|')
    (cd "$source/docs" && find . -type f -name '*.png' | sed 's|^\./|share/doc/tvk/docs/|')  # the pages' pictures
    echo "share/tvk/RENSYU00.TK"
  } | LC_ALL=C sort
}

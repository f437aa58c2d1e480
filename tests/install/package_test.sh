#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# cpack -G DEB and -G TGZ: each holds exactly what cmake --install puts in place; the .deb's
# control names the libraries the programs are linked with, and its tvk, unpacked, runs the
# sample it carries. Usage: package_test.sh CPACK BUILD-DIR SOURCE-DIR SOUND-CARD(0|1) PROGRAM...
set -euo pipefail
cpack="$1"
build="$(realpath "$2")"
source="$(realpath "$3")"
card="$4"
shift 4
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tests/install/expected_files.sh
. "$here/expected_files.sh"
for tool in "$cpack" dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "package test: no $tool (cmake, dpkg-dev); skipped" >&2; exit 77; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

(cd "$work" && "$cpack" --config "$build/CPackConfig.cmake" -G "DEB;TGZ" -B "$work/out") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=("$work"/out/*.deb)
tgz=("$work"/out/*.tar.gz)
{ [ -f "${deb[0]}" ] && [ -f "${tgz[0]}" ]; } || { cat "$work/cpack.log"; echo "FAIL: no .deb or .tar.gz"; exit 1; }

expected_files "$source" "$@" >"$work/want"
dpkg-deb --fsys-tarfile "${deb[0]}" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | LC_ALL=C sort >"$work/deb"
diff -u "$work/want" "$work/deb" || fail "the .deb's files (- wanted, + found)"
tar -tzf "${tgz[0]}" | grep -v '/$' | sed 's|^[^/]*/||' | LC_ALL=C sort >"$work/tgz"
diff -u "$work/want" "$work/tgz" || fail "the .tar.gz's files (- wanted, + found)"

field() { dpkg-deb -f "${deb[0]}" "$1"; }
[ "$(field Package)" = tvk ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$(sed -n 's/^project(tvk VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")" ] ||
  fail "Version: $(field Version)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer is not Name <address>: $(field Maintainer)"
# not piped into grep -q: under pipefail, dpkg-deb killed by SIGPIPE when grep stops early fails the check
description="$(field Description)"
[[ "$description" == *fill-in-the-blank* ]] || fail "Description: $description"
depends="$(field Depends)"
# the C++ runtime is linked into the programs (cmake/static_runtime.cmake): the loop below finds
# any shared library they still need that Depends leaves out
wanted=(libc6)
[ "$card" = 1 ] && wanted+=(libportaudio2)
for package in "${wanted[@]}"; do
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] || fail "Depends lacks $package: $depends"
done
if [ "$card" != 1 ] && [[ "$depends" == *portaudio* ]]; then fail "a build without the sound card depends on PortAudio"; fi
# every library a program is linked with comes from a package the .deb depends on
for program in "$@"; do
  for needed in $(readelf -d "$build/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    lib="$(ldd "$build/$program" | awk -v n="$needed" '$1 == n && $3 ~ /^\// {print $3}')"
    [ -n "$lib" ] || continue
    owner="$( (dpkg -S "$lib" || dpkg -S "$(realpath "$lib")") 2>/dev/null | head -1 | cut -d: -f1)" || true
    [ -n "$owner" ] || continue
    [[ ", $depends," == *", $owner "* || ", $depends," == *", $owner,"* ]] ||
      fail "$program is linked with $needed of $owner, which Depends does not name: $depends"
  done
done

# Debian's own checks: no error and no warning (lintian is part of the test tools)
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning --suppress-tags-from-file "$here/lintian-overrides" "${deb[0]}" >"$work/lintian" 2>&1 ||
    { cat "$work/lintian"; fail "lintian"; }
else
  fail "no lintian (apt-get install lintian)"
fi

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "Depends: $depends"

# The package's own tvk, unpacked anywhere, finds the sample it carries.
dpkg-deb -x "${deb[0]}" "$work/root"
exec "$source/tests/e2e/run.sh" "$work/root/usr/bin/tvk" installed_sample.py

# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# Sourced by every script: the Debian packages each part of the work needs (the one list of
# them), tvk_install to add what is missing, and tvk_jobs, how many jobs builds and tests run
# at once: TVK_JOBS, else CMAKE_BUILD_PARALLEL_LEVEL, else every processor.

# shellcheck disable=SC2034 # read by name in tvk_install
# building tvk, tvk-check and tvk-log
tvk_packages_drill=(cmake g++ make pkg-config portaudio19-dev)
# the tests: GoogleTest, the terminal model of the end-to-end tests, the terminfo entries of
# every colour count and tic to compile entries of their own, the packaging tools, clang (the clang build, fuzzing) with clang-tidy and
# clang-format, and ninja for fuzzing; real terminals under a virtual X display
# (tests/e2e/real), kitty drawing with Mesa's software renderer, a CJK font, ImageMagick to
# measure glyphs on screenshots; the manual pages rendered as man shows them (col from
# bsdextrautils); LibreOffice without its desktop, to read tvk-log's workbooks back as a
# teacher opens them
tvk_packages_tests=(libgtest-dev python3 python3-pyte tmux ncurses-term ncurses-bin locales dpkg-dev lintian clang clang-tidy
  clang-format ninja-build xvfb xterm kitty mlterm xdotool libgl1-mesa-dri fonts-vlgothic imagemagick man-db groff
  bsdextrautils libreoffice-calc-nogui)
# the linters (scripts/lint): flake8, shellcheck, and npm to install the pinned eslint
tvk_packages_lint=(flake8 shellcheck nodejs npm)
# the browser page (scripts/web): Debian's emscripten, node with npm (the page tests' tools),
# the page's tests in every engine (chromium with its driver, WebKitGTK's WebDriver under
# Xvfb, Firefox ESR driven by puppeteer-core from npm), GoogleTest's sources for the layers'
# tests under node, wabt's wasm-objdump for bench/web's listing of the module
tvk_packages_web=(cmake make python3 emscripten nodejs npm chromium chromium-driver python3-selenium
  webkit2gtk-driver xvfb xauth firefox-esr libgtest-dev wabt)
# the Windows programs (scripts/windows): the cross compilers, groff for the zip's manual
# pages, wine to run what they build, GoogleTest's sources for the tests, pyte for the console
# end-to-end tests
tvk_packages_windows=(cmake make mingw-w64 groff wine wine64 googletest python3 python3-pyte)

# tvk_install GROUP...: installs the packages of these groups that are missing, as root or
# through sudo; with neither, names them and the command that installs them, and fails.
tvk_install() {
  local group list p state wanted=() missing=() sudo=()
  local -A installed=()
  for group in "$@"; do
    list="tvk_packages_${group}[@]"
    wanted+=("${!list}")
  done
  # one query for them all (one a package took half a second)
  while read -r p state; do
    [ "$state" = ii ] && installed[${p%%:*}]=1
  done < <(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${wanted[@]}" 2>/dev/null || true)
  for p in "${wanted[@]}"; do
    [ -n "${installed[$p]:-}" ] && continue
    # some builds of nodejs bring npm themselves (and conflict with Debian's): the command counts
    [ "$p" = npm ] && command -v npm >/dev/null && continue
    [[ " ${missing[*]} " == *" $p "* ]] || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "missing packages: ${missing[*]}" >&2
      echo "install them as root with: apt-get install ${missing[*]}" >&2
      return 1
    fi
    sudo=(sudo)
  fi
  # another apt at work (an unattended upgrade) is waited for
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}"
}

# tvk_npm_ci: the npm packages as package-lock.json pins them, into node_modules/ (the linter,
# the page tests' LMS). npm ci empties node_modules/ first: only when the lockfile changed
# since it last ran.
tvk_npm_ci() {
  # puppeteer-core drives Debian's Firefox: never a browser of its own
  export PUPPETEER_SKIP_DOWNLOAD=1
  cmp -s package-lock.json node_modules/.tvk-lock 2>/dev/null && return 0
  npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.tvk-lock
}

tvk_jobs="${TVK_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"
if ! [[ "$tvk_jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "TVK_JOBS (or CMAKE_BUILD_PARALLEL_LEVEL) must be a number of jobs, not '$tvk_jobs'" >&2
  exit 2
fi
# what cmake --build and ctest take when no -j is given
export CMAKE_BUILD_PARALLEL_LEVEL="$tvk_jobs" CTEST_PARALLEL_LEVEL="$tvk_jobs"

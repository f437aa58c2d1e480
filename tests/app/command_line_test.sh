#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What tvk and tvk-check answer before any terminal is needed: help, version, and the
# settings they refuse. Usage: command_line_test.sh PATH-TO-TVK PATH-TO-TVK-CHECK VERSION PATH-TO-TVK-LOG
set -uo pipefail
tvk="$1"
check="$2"
version="$3"
log="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run STATUS COMMAND...: runs without a terminal, keeps stdout and stderr, checks the status
run() {
  local want="$1"
  shift
  "$@" </dev/null >"$work/out" 2>"$work/err"
  local rc=$?
  [ "$rc" = "$want" ] || fail "$* gave status $rc, wanted $want: $(cat "$work/err")"
}

for program in "$tvk" "$check" "$log"; do
  name="$(basename "$program")"
  for flag in --help -h; do
    run 0 "$program" "$flag"
    [ -s "$work/err" ] && fail "$name $flag wrote on stderr: $(cat "$work/err")"
    grep -q "^Usage: $name" "$work/out" || fail "$name $flag: no usage line"
  done
  for flag in --version -V; do
    run 0 "$program" "$flag"
    [ "$(cat "$work/out")" = "$name $version" ] || fail "$name $flag printed '$(cat "$work/out")'"
  done
  "$program" --help </dev/null >/dev/full 2>"$work/err"
  [ $? = 2 ] && grep -q "cannot write" "$work/err" || fail "$name --help to a full disk"
done

# every option and setting is in the help
run 0 "$tvk" --help
for word in -A -B1 -N -S --help --version TVK_MACHINE TVK_MOUSE TVK_SOUND TVK_COLORS pc98 wav:FILE terminal; do
  grep -q -- "$word" "$work/out" || fail "tvk --help does not mention $word"
done
# the help wins wherever it stands, and over a bad setting
run 0 env TVK_MACHINE=bogus "$tvk" K3T1 -B1 --help

# VARIABLE=VALUE, and what the message must say
while IFS='|' read -r setting said; do
  run 2 env "$setting" "$tvk" RENSYU00
  grep -qF -- "$said" "$work/err" || fail "$setting: '$(cat "$work/err")' lacks '$said'"
  [ -s "$work/out" ] && fail "$setting wrote on stdout"
done <<'TABLE'
TVK_MACHINE=bogus|TVK_MACHINE=bogus is not understood: use at (PC/AT with DOS/V, the default), pc98 (NEC PC-98) or other
TVK_MACHINE=PC98|TVK_MACHINE=PC98 is not understood
TVK_SOUND=bogus|TVK_SOUND=bogus is not understood: use card (the default), bell, off or wav:FILE
TVK_SOUND=wav:|TVK_SOUND=wav: needs a file name
TVK_MOUSE=bogus|TVK_MOUSE=bogus is not understood: use on (the default) or off
TVK_COLORS=light|TVK_COLORS=light is not understood: use dos (the DOS colours on black, the default) or terminal
TABLE

# values that are understood get as far as the missing terminal
for setting in TVK_MACHINE=at TVK_MACHINE=pc98 TVK_MACHINE=other TVK_MACHINE= TVK_MOUSE=on TVK_MOUSE=off \
               TVK_SOUND=card TVK_SOUND=bell TVK_SOUND=off "TVK_SOUND=wav:$work/cues.wav" \
               TVK_COLORS=dos TVK_COLORS=terminal TVK_COLORS=; do
  run 2 env "$setting" "$tvk" RENSYU00
  grep -q "must be a terminal" "$work/err" || fail "$setting: $(cat "$work/err")"
done
[ -e "$work/cues.wav" ] && fail "a sound file was made for a run that never started"

# an option's character written apart from its letter is refused; a bare option at the end is the drill's own
run 2 "$tvk" K3T1 -S x
grep -qF "option -S takes its character right after it: -Sx, not -S x" "$work/err" || fail "-S x: $(cat "$work/err")"
run 2 "$tvk" K3T1 /b 1
grep -qF -- "/b1, not /b 1" "$work/err" || fail "/b 1: $(cat "$work/err")"
for args in "K3T1 -S" "K3T1 -S -N8" "K3T1 -S xy"; do
  run 2 "$tvk" $args
  grep -q "must be a terminal" "$work/err" || fail "tvk $args: $(cat "$work/err")"
done

exit $((failures > 0))

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tvk-log program as a learner runs it: exit statuses, its default file, and colour only
# on a terminal that has not asked for none (--help and --version: command_line_test.sh).
# Usage: program_test.sh PATH-TO-TVK-LOG
set -uo pipefail
log="$(realpath "$1")"
export LC_ALL=C.UTF-8
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect NAME STATUS COMMAND...: the status, with stdout and stderr left in files
expect() {
  local name="$1" status="$2"
  shift 2
  "$@" >"$work/stdout" 2>"$work/stderr"
  local rc=$?
  [ "$rc" = "$status" ] || { fail "$name (status $rc, wanted $status)"; cat "$work/stderr"; }
}

expect "--help" 0 "$log" --help
grep -q "no year" stdout || fail "--help does not say that records hold no year"

expect "an unknown option" 2 "$log" --bogus
[ "$(cat stderr)" = "tvk-log: unknown option '--bogus'; try 'tvk-log --help'" ] || fail "an unknown option: $(cat stderr)"
[ -s stdout ] && fail "an unknown option wrote to stdout"

expect "no history here" 2 "$log"
[ "$(cat stderr)" = 'tvk-log: ここには学習記録がない (no history here: no drilllog.dat in this directory)' ] ||
  fail "no history: $(cat stderr)"
[ -s stdout ] && fail "no history: $(cat stdout)"

expect "no question records here" 2 "$log" --by question
[ "$(cat stderr)" = 'tvk-log: ここには問題ごとの記録がない (no question records here: no drillq.dat in this directory)' ] ||
  fail "no question records: $(cat stderr)"

printf ' 3 3 9 7, 3 3 918,654020025004020 Lesson 1\r\n' > drilllog.dat
expect "the history of this directory" 0 "$log"
head -1 stdout | grep -qx 'Lesson 1' || fail "the history of this directory: $(head -1 stdout)"
grep -q $'\e' stdout && fail "colour in a pipe"

# a pseudo-terminal through script(1): colour there, unless NO_COLOR asks otherwise
script -qec "$log" /dev/null >tty.out </dev/null
grep -q $'\e\\[1mLesson 1' tty.out || fail "no colour on a terminal"
NO_COLOR=1 script -qec "$log" /dev/null >tty.out </dev/null
grep -q $'\e' tty.out && fail "colour although NO_COLOR is set"
TERM=dumb script -qec "$log" /dev/null >tty.out </dev/null
grep -q $'\e' tty.out && fail "colour although TERM=dumb"

exit $((failures > 0))

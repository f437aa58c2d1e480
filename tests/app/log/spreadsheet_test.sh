#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tvk-log --spreadsheet as a teacher opens it: LibreOffice, with its default import (no filter
# options), reads each workbook back with Japanese names and labels intact, numbers as numbers
# and a label that looks like a formula as text.
# Usage: spreadsheet_test.sh PATH-TO-TVK-LOG
set -uo pipefail
log="$(realpath "$1")"
export LC_ALL=C.UTF-8
if ! command -v soffice >/dev/null; then
  [ -n "${CI:-}" ] && { echo "FAIL: no soffice (libreoffice-calc-nogui, scripts/install-deps)"; exit 1; }
  echo "SKIP: no soffice"
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# a record as the drill writes it, the label in Shift-JIS
record() { printf '%s,%s,%03d%03d%03d%03d%03d %s\r\n' "$1" "$2" "$3" "$4" "$5" "$6" "$4" "$(printf '%s' "$7" | iconv -t CP932)"; }
mkdir -p class/田中 class/aki drills
record ' 3 3 9 7' ' 3 3 918' 60 2 3 1 '漢字 1' >class/田中/drilllog.dat
record ' 3 4 9 7' ' 3 4 918' 90 2 2 0 '=1+1 & <b>' >>class/田中/drilllog.dat
record ' 3 5 9 7' ' 3 5 918' 30 2 2 2 '漢字 1' >class/drilllog-はな.dat
: >class/aki/drilllog.dat
printf ' 3 3 9 7, 3 3 918,002 1/2/30 2//30 %s\r\n' "$(printf '漢字 1' | iconv -t CP932)" >class/田中/drillq.dat
printf '%s\r\n' 'タイトル' '漢字 1' '「山」の読みは ____ です。' '#やま#かわ#うみ' '1' 'わたし ____ 学生です。' '#は#を' '1' |
  iconv -t CP932 >drills/K1.TK

"$log" --spreadsheet --output runs.xlsx class || fail "runs: status $?"
"$log" --spreadsheet --by learner --output learners.xlsx class || fail "learners: status $?"
# through standard output, as a shell's redirection takes it
"$log" --spreadsheet --by question class drills >questions.xlsx || fail "questions: status $?"

soffice -env:UserInstallation="file://$work/profile" --headless --convert-to \
  'csv:Text - txt - csv (StarCalc):44,34,76' --outdir back runs.xlsx learners.xlsx questions.xlsx >convert.log 2>&1 ||
  { fail "soffice"; cat convert.log; }

expect() {
  local name="$1" want="$2"
  [ "$(cat "back/$name.csv" 2>/dev/null)" = "$want" ] || { fail "$name as LibreOffice reads it:"; cat "back/$name.csv"; }
}
expect runs 'file,line,start,end,seconds,questions,right,wrong,accuracy,speed,label
class/drilllog-はな.dat,1,03-05 09:07,03-05 09:18,30,2,2,2,50,4,漢字 1
class/田中/drilllog.dat,1,03-03 09:07,03-03 09:18,60,2,3,1,75,3,漢字 1
class/田中/drilllog.dat,2,03-04 09:07,03-04 09:18,90,2,2,0,100,1.3,=1+1 & <b>'
expect learners 'learner,label,runs,best_accuracy,last_accuracy,last_run,done
はな,漢字 1,1,50,50,03-05 09:18,yes
はな,=1+1 & <b>,0,,,,no
aki,漢字 1,0,,,,no
aki,=1+1 & <b>,0,,,,no
田中,漢字 1,1,75,75,03-03 09:18,yes
田中,=1+1 & <b>,1,100,100,03-04 09:18,yes'
expect questions 'label,question,text,runs,missed,wrong_picks
漢字 1,1,「山」の読みは ____ です。,1,1,2 かわ ×1
漢字 1,2,わたし ____ 学生です。,1,0,'

# never to a terminal, never over a history
script -qec "$log --spreadsheet class" /dev/null >tty.out </dev/null
grep -q -- "--output class.xlsx" tty.out || fail "a workbook to the terminal: $(cat tty.out)"
"$log" --spreadsheet --output class/田中/drilllog.dat class 2>err.out && fail "wrote over a history"
[ "$(head -c 2 class/田中/drilllog.dat)" = " 3" ] || fail "the history was changed"

exit $((failures > 0))

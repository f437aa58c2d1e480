#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tvk-check.exe and tvk-log.exe under wine say what tvk-check and tvk-log say on Linux, byte
# for byte and with the same exit status, for the sample in every encoding a problem file may
# have and for history files; and the three programs read their command lines alike.
# Usage: programs_test.sh LINUX-BUILD WINDOWS-WRAPPERS-DIR SAMPLES-DIR
set -uo pipefail
linux="$(realpath "$1")"
windows="$(realpath "$2")"
samples="$(realpath "$3")"
export LC_ALL=C.UTF-8
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

# same PROGRAM ARGS...: both forms of the program, compared
same() {
  local program="$1"
  shift
  "$linux/$program" "$@" >linux.out 2>linux.err
  local linuxStatus=$?
  "$windows/$program" "$@" >windows.out 2>windows.err
  local windowsStatus=$?
  if [ "$linuxStatus" != "$windowsStatus" ] || ! cmp -s linux.out windows.out || ! cmp -s linux.err windows.err; then
    echo "FAIL: $program $* (status $windowsStatus on Windows, $linuxStatus on Linux)"
    diff linux.out windows.out
    diff linux.err windows.err
    failures=$((failures + 1))
  fi
}

cp "$samples/RENSYU00.TK" SJIS.TK
iconv -f CP932 -t UTF-8 SJIS.TK > UTF8.TK
{ printf '\xef\xbb\xbf'; cat UTF8.TK; } > BOM8.TK
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE UTF8.TK; } > LE16.TK
{ printf '\xfe\xff'; iconv -f UTF-8 -t UTF-16BE UTF8.TK; } > BE16.TK
iconv -f UTF-8 -t EUC-JP-MS UTF8.TK > EUC.TK
printf 'T\r\nL\r\n\x96\xe2 ____\r\n#a#b\r\n3\r\n' > BAD.TK
for f in SJIS UTF8 BOM8 LE16 BE16 EUC; do
  same tvk-check "$f.TK"
  same tvk-check --show 9 "$f.TK"
done
same tvk-check BAD.TK SJIS.TK NONE.TK
same tvk-check -N9 -S! LE16.TK
mkdir -p 授業/DIR.TK && cp EUC.TK 授業/漢字.TK
same tvk-check 授業/漢字.TK 授業/DIR 授業/NONE
same tvk-check --show 2 授業/漢字

mkdir -p class/aki class/ben
printf ' 3 3 9 7, 3 3 918,654020025004020 Lesson 1\r\n 3 4 9 7, 3 410 2,120013012001013 漢字の読み\r\n' \
  | iconv -f UTF-8 -t CP932 > class/aki/drilllog.dat
printf ' 3 5 8 3, 3 5 8 4,060003003000003 Lesson 1\r\nbroken line\r\n' > class/ben/DRILLLOG.DAT
cp class/aki/drilllog.dat drilllog.dat
same tvk-log
same tvk-log --csv class/aki/drilllog.dat class/ben/drilllog.dat
same tvk-log --by file class/aki/drilllog.dat class/ben/drilllog.dat
same tvk-log --by day class/aki/drilllog.dat
same tvk-log class/missing/drilllog.dat
# a class's folder: learners by folder and by file name, in Japanese too, their questions with
# the drill's text, and the workbook written to a file byte for byte alike
mkdir -p class/田中
printf ' 3 6 9 7, 3 6 918,060002001001002 Lesson 1\r\n' > class/田中/drilllog.dat
printf ' 3 6 9 7, 3 6 918,002 1/2/30 2//30 Lesson 1\r\n' > class/田中/drillq.dat
printf ' 3 7 9 7, 3 7 918,060002002000002 Lesson 1\r\n' > "class/drilllog-はな (1).dat"
printf 'T\r\nLesson 1\r\n\x8eR ____\r\n#a#b\r\n1\r\nQ2 ____\r\n#c#d\r\n1\r\n' > class/L1.TK
same tvk-log --by learner class
same tvk-log --csv --by learner class
same tvk-log --by question class
same tvk-log --by question --csv class/田中/drilllog.dat class/L1.TK
"$linux/tvk-log" --spreadsheet --by learner --output linux.xlsx class
"$windows/tvk-log" --spreadsheet --by learner --output windows.xlsx class
if ! cmp -s linux.xlsx windows.xlsx; then
  echo "FAIL: the workbook differs between Linux and Windows"
  failures=$((failures + 1))
fi

# expect WANT STATUS WINDOWS-PROGRAM ARGS...: the Windows program, given a command line of its
# own, writes WANT.out and WANT.err (bash's own warnings of a locale not installed aside) and
# ends with that status
expect() {
  local want="$1" wantStatus="$2" program="$3"
  shift 3
  "$windows/$program" "$@" >windows.out 2>windows.err
  local status=$?
  grep -v "warning: setlocale" windows.err >windows.said
  if [ "$status" != "$wantStatus" ] || ! cmp -s "$want.out" windows.out || ! cmp -s "$want.err" windows.said; then
    echo "FAIL: $program $* (status $status, $wantStatus expected)"
    diff "$want.out" windows.out
    diff "$want.err" windows.said
    failures=$((failures + 1))
  fi
}
# wildcards as cmd.exe leaves them to the program, in folders too; DRILLLOG.DAT matches as well
"$windows/tvk-log" --by file class/aki/drilllog.dat class/ben/DRILLLOG.DAT class/田中/drilllog.dat >named.out \
  2>named.err
expect named 0 tvk-log --by file 'class/*/drilllog.dat'
sed 's#class/\(aki\|ben\|田中\)/#class\\\1\\#g' named.out >back.out
sed 's#class/\(aki\|ben\|田中\)/#class\\\1\\#g' named.err >back.err
expect back 0 tvk-log --by file 'class\*\DRILLLOG.*'
"$linux/tvk-check" ./*.TK >named.out 2>named.err
expect named 1 tvk-check './*.TK'
# a pattern that matches nothing is named as typed
same tvk-check 'none*.TK'
# /? is --help; where no locale variable is set, the help is in the language of Windows itself
for program in tvk tvk-check tvk-log; do
  "$linux/$program" --help >help.out
  : >help.err
  expect help 0 "$program" '/?'
  for locale in ja_JP.UTF-8 C.UTF-8; do
    LC_ALL=$locale "$linux/$program" --help >help.out
    LC_ALL=$locale expect help 0 "$program-help-in-windows-language"
  done
done

# paths past MAX_PATH (260), a drill and a class's folder deep down
deep=long
for i in $(seq 1 24); do deep="$deep/漢字のフォルダー-$i"; done
mkdir -p "$deep/aki"
cp SJIS.TK "$deep/"
cp class/aki/drilllog.dat "$deep/aki/"
same tvk-check "$deep/SJIS"
same tvk-log "$deep/aki/drilllog.dat"
same tvk-log --by learner "$deep"

# the command lines, before any console is needed
for program in tvk tvk-check tvk-log; do
  same "$program" --help
  same "$program" --version
  same "$program" --bogus
done
same tvk K3T1 -S x
TVK_MACHINE=bogus same tvk K3T1
TVK_SOUND=wav: same tvk K3T1
# without a console tvk.exe says so, in both languages, and ends with 2 as tvk does without a terminal
"$windows/tvk" SJIS </dev/null >windows.out 2>windows.err
status=$?
if [ "$status" != 2 ] || ! grep -q "standard input and output are not a console" windows.err; then
  echo "FAIL: tvk without a console (status $status): $(cat windows.err)"
  failures=$((failures + 1))
fi
# a drill named by a pattern is one file: several are named, not guessed among
"$windows/tvk" 'B*' </dev/null >windows.out 2>windows.err
status=$?
if [ "$status" != 2 ] || ! grep -qF "tvk: 'B*' names several files: BAD.TK BE16.TK BOM8.TK; try 'tvk --help'" windows.err; then
  echo "FAIL: tvk B* (status $status): $(cat windows.err)"
  failures=$((failures + 1))
fi

exit $((failures > 0))

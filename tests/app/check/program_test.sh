#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tvk-check program as an author runs it: messages, summaries, exit statuses and --show.
# Usage: program_test.sh PATH-TO-TVK-CHECK PATH-TO-SAMPLES PATH-TO-TEACHERS-GUIDE
set -uo pipefail
check="$(realpath "$1")"
samples="$(realpath "$2")"
guide="$(realpath "$3")"
export LC_ALL=C.UTF-8
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

sjis() { printf '%b' "$1" | iconv -f UTF-8 -t CP932 > "$2"; }

# expect NAME STATUS EXPECTED-STDOUT -- COMMAND...   (the output lines exactly, trailing empty ones too)
expect() {
  local name="$1" status="$2" want="$3"
  shift 4
  "$@" >"$work/stdout" 2>"$work/stderr"
  local rc=$?
  if [ -n "$want" ]; then printf '%s\n' "$want" >"$work/want"; else : >"$work/want"; fi
  if [ "$rc" != "$status" ] || ! cmp -s "$work/want" "$work/stdout"; then
    echo "FAIL: $name (status $rc, wanted $status)"
    diff "$work/want" "$work/stdout"
    cat "$work/stderr"
    failures=$((failures + 1))
  fi
}

cp "$samples/RENSYU00.TK" .
sjis 'T\r\nL\r\n問 ____\r\n#a#b\r\n3\r\n' BAD.TK
sjis 'T\r\nL\r\n問 ____\r\n@a@b\r\n2\r\n' AT.TK
sjis 'T\r\nL\r\n友だち __ 東京 __ 行く\r\n#と#に\r\n2 1\r\n' TWO.TK
sjis 'T\r\nL\r\n問 ____\r\n##1. a  2. b\r\n2\r\n' FREE.TK

expect "the sample is clean" 0 "RENSYU00.TK: 問題なし (no problems)" -- "$check" RENSYU00.TK
# the teachers' guide's example, saved as a teacher would
awk '/^```text$/{on=1;next} /^```$/{if(on)exit} on' "$guide" | sed 's/$/\r/' | iconv -f UTF-8 -t CP932 > GUIDE.TK
expect "the teachers' guide's example is clean" 0 "GUIDE.TK: 問題なし (no problems)" -- "$check" GUIDE.TK

expect "problems are reported by line, then summed" 1 \
"BAD.TK:5: 解答キー「3」が選択肢の数2を超える：1～2のキーにするか、選択肢を足す (answer key 3 is above the 2 choices; make it a key from 1 to 2, or add choices)
BAD.TK: 1件の問題 (1 problem)
RENSYU00.TK: 問題なし (no problems)" -- "$check" BAD.TK RENSYU00.TK

expect "a file that cannot be read" 2 "BAD.TK:5: 解答キー「3」が選択肢の数2を超える：1～2のキーにするか、選択肢を足す (answer key 3 is above the 2 choices; make it a key from 1 to 2, or add choices)
BAD.TK: 1件の問題 (1 problem)" -- "$check" NONE.TK BAD.TK
grep -q "NONE.TK: ファイルがない (no such file)" "$work/stderr" || { echo "FAIL: no word on the missing file"; failures=$((failures + 1)); }

# names as the drill finds them: NAME.TK, then NAME typed with its extension, in any case
mkdir alike && cp RENSYU00.TK alike/X.TK && cp RENSYU00.TK alike/x.tk && cp RENSYU00.TK notes.txt
while IFS='|' read -r typed shown; do
  expect "the name $typed" 0 "$shown: 問題なし (no problems)" -- "$check" "$typed"
done <<'TABLE'
RENSYU00|RENSYU00.TK
rensyu00|RENSYU00.TK
Rensyu00.tk|RENSYU00.TK
notes.txt|notes.txt
TABLE
expect "names that differ only in case" 2 "" -- "$check" alike/X.tk
grep -qF "alike/X.tk: 大文字小文字だけ違うファイルが複数ある (files that differ only in case: X.TK, x.tk)" \
  "$work/stderr" || { echo "FAIL: names alike: $(cat "$work/stderr")"; failures=$((failures + 1)); }

expect "the delimiter option" 0 "AT.TK: 問題なし (no problems)" -- "$check" -A@ AT.TK
expect "the delimiter option in the drill's other form" 0 "AT.TK: 問題なし (no problems)" -- "$check" AT.TK /A@

# with the header under the status panel as the drill draws them (no history here: its first run)
expect "question 2 as the drill shows it" 0 \
"     日本語ドリル　練習００　漢字の読みと助詞                   総    数    13

     正しいものを選んで、空所を埋めなさい。                     合計時間 00:00
                  正解: 削除   (#: スキップ) (ESC: 途中終了)    正 解 率     0
                                                                平均速度  0.00
          「川」の読みは ____ です。


             1.やま   2.かわ   3.たに   4.いけ












空所1の正解 (blank 1): 2.かわ" -- "$check" --show 2 RENSYU00.TK

expect "--show marks the right choice of every blank, free-form ones by their key" 0 \
"空所1の正解 (blank 1): 2.に
空所2の正解 (blank 2): 1.と
空所1の正解 (blank 1): 2" -- bash -c "'$check' --show 1 TWO.TK | tail -2 && '$check' --show 1 FREE.TK | tail -1"

expect "--show past the last question" 2 "" -- "$check" --show 14 RENSYU00.TK
grep -qF -- "--show 14: RENSYU00.TKの設問は13問まで (RENSYU00.TK has 13 questions)" "$work/stderr" ||
  { echo "FAIL: --show 14 said: $(cat "$work/stderr")"; failures=$((failures + 1)); }
expect "--show of a file the drill refuses" 1 \
"BAD2.TK:4: 4行目：選択肢の後に答えの行がありません (a question without an answer line)
BAD2.TK: 1件の問題 (1 problem)" -- bash -c "printf 'T\nL\nQ _\n#a\n' > BAD2.TK && '$check' --show 1 BAD2.TK"

sjis 'T\r\nL\r\n問 ____\r\n#a#b\r\n1\r\n\x1a問2 ____\r\n#a#b\r\n2\r\n' CUT.TK
expect "a 0x1A that cuts a question off" 1 \
"CUT.TK:6: 6行目に0x1A（ファイルの終わりの印）があり、そこから後の3行が読まれない：0x1Aを消す (a 0x1A byte on line 6 ends the file for the drill: 3 lines from there on go unread; delete the 0x1A)
CUT.TK: 1件の問題 (1 problem)" -- "$check" CUT.TK

printf 'T\r\nL\r\n問 ____ ☃\r\n#a#b\r\n1\r\n' > SNOW.TK
expect "a character Shift-JIS lacks is named, the character itself too" 1 \
"SNOW.TK:3: 3行目にシフトJISにできない文字があります（8文字目のU+2603） (a character that Shift-JIS cannot hold: U+2603, character 8 of the line) 「☃」
SNOW.TK: 1件の問題 (1 problem)" -- "$check" SNOW.TK

# why a file cannot be read, as the system tells it: a folder that cannot be entered is no
# missing file (run as nobody where the test runs as root, whom no permission stops)
# shellcheck disable=SC2317 # called through expect
as_user() { if [ "$(id -u)" = 0 ]; then setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; else "$@"; fi; }
chmod 755 "$work"
mkdir locked open open/DIR.TK && cp RENSYU00.TK locked/ && cp RENSYU00.TK open/SECRET.TK
chmod 000 locked open/SECRET.TK
while IFS='|' read -r typed said; do
  expect "unreadable: $typed" 2 "" -- as_user "$check" "$typed"
  [ "$(cat "$work/stderr")" = "tvk-check: $said" ] ||
    { echo "FAIL: $typed: '$(cat "$work/stderr")', wanted 'tvk-check: $said'"; failures=$((failures + 1)); }
done <<'TABLE'
locked/RENSYU00|locked/RENSYU00: 許可がない (permission denied)
open/SECRET|open/SECRET.TK: 許可がない (permission denied)
open/DIR|open/DIR.TK: ディレクトリである (a directory)
open/NONE|open/NONE: ファイルがない (no such file)
TABLE
chmod 755 locked

exit $((failures > 0))

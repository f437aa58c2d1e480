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
  { [ $? = 2 ] && grep -q "cannot write" "$work/err"; } || fail "$name --help to a full disk"
done

# every option and setting is in the help
run 0 "$tvk" --help
for word in -A -B1 -N -S --help --version TVK_MACHINE TVK_MOUSE TVK_SOUND TVK_COLORS pc98 wav:FILE terminal; do
  grep -q -- "$word" "$work/out" || fail "tvk --help does not mention $word"
done
# the help wins wherever it stands, and over a bad setting
run 0 env TVK_MACHINE=bogus "$tvk" K3T1 -B1 --help

# fault -> what the message must say: in Japanese on the first line, in English on the second
while IFS='|' read -r setting japanese said; do
  run 2 env "$setting" "$tvk" RENSYU00
  [ "$(sed -n 1p "$work/err")" = "tvk: $japanese" ] || fail "$setting: '$(cat "$work/err")' lacks '$japanese'"
  sed -n 2p "$work/err" | grep -qF -- "tvk: $said" || fail "$setting: '$(cat "$work/err")' lacks '$said'"
  [ "$(wc -l <"$work/err")" = 2 ] || fail "$setting: '$(cat "$work/err")' is not two lines"
  [ -s "$work/out" ] && fail "$setting wrote on stdout"
done <<'TABLE'
TVK_MACHINE=bogus|TVK_MACHINE=bogus は解釈できません。使える値: at（DOS/V の PC/AT、既定）、pc98（NEC PC-98）、other|TVK_MACHINE=bogus is not understood: use at (PC/AT with DOS/V, the default), pc98 (NEC PC-98) or other
TVK_MACHINE=PC98|TVK_MACHINE=PC98 は解釈できません。使える値: at（DOS/V の PC/AT、既定）、pc98（NEC PC-98）、other|TVK_MACHINE=PC98 is not understood
TVK_SOUND=bogus|TVK_SOUND=bogus は解釈できません。使える値: card（既定）、bell、off、wav:FILE|TVK_SOUND=bogus is not understood: use card (the default), bell, off or wav:FILE
TVK_SOUND=wav:|TVK_SOUND=wav: にはファイル名が要ります（例: wav:cues.wav）|TVK_SOUND=wav: needs a file name
TVK_MOUSE=bogus|TVK_MOUSE=bogus は解釈できません。使える値: on（既定）、off|TVK_MOUSE=bogus is not understood: use on (the default) or off
TVK_COLORS=light|TVK_COLORS=light は解釈できません。使える値: dos（黒地に DOS の配色、既定）、dos-exact（DOS の明るさそのまま）、terminal（端末の配色）|TVK_COLORS=light is not understood: use dos (the DOS colours on black, the default), dos-exact (the DOS levels) or terminal
TABLE

# values that are understood get as far as the missing terminal
for setting in TVK_MACHINE=at TVK_MACHINE=pc98 TVK_MACHINE=other TVK_MACHINE= TVK_MOUSE=on TVK_MOUSE=off \
               TVK_SOUND=card TVK_SOUND=bell TVK_SOUND=off "TVK_SOUND=wav:$work/cues.wav" \
               TVK_COLORS=dos TVK_COLORS=dos-exact TVK_COLORS=terminal TVK_COLORS=; do
  run 2 env "$setting" "$tvk" RENSYU00
  [ "$(cat "$work/err")" = "tvk: 標準入力と標準出力が端末ではありません。端末の中で起動してください。
tvk: standard input and output must be a terminal" ] || fail "$setting: $(cat "$work/err")"
done
[ -e "$work/cues.wav" ] && fail "a sound file was made for a run that never started"

# argv -> status and the first line of stderr: what each program refuses, on one line that names
# the fault and the way to the help; and what the drill's own rules keep, which gets as far as
# the missing terminal (told in Japanese first)
mkdir "$work/files" && printf 'T\r\nL\r\nQ _\r\n#a#b\r\n1\r\n' >"$work/files/-x.TK"
while IFS='|' read -r status said program args; do
  case "$program" in tvk) bin="$tvk" ;; tvk-check) bin="$check" ;; tvk-log) bin="$log" ;; esac
  # shellcheck disable=SC2086
  (cd "$work/files" && "$bin" $args </dev/null >"$work/out" 2>"$work/err")
  rc=$?
  first="$(head -1 "$work/err")"
  { [ "$rc" = "$status" ] && [ "$first" = "$said" ]; } || fail "$program $args: status $rc, '$first'; wanted $status, '$said'"
  [ "$status" = 2 ] && [ "$said" != "tvk: 標準入力と標準出力が端末ではありません。端末の中で起動してください。" ] &&
    { [ "$(wc -l <"$work/err")" = 1 ] || fail "$program $args: more than one line: $(cat "$work/err")"; }
done <<'TABLE'
2|tvk: unknown option '--bogus'; try 'tvk --help'|tvk|--bogus
2|tvk: unknown option '--versoin'; try 'tvk --help'|tvk|--versoin
2|tvk: unknown option '-help'; try 'tvk --help'|tvk|-help
2|tvk: unknown option '-y'; try 'tvk --help'|tvk|-y K3T1
2|tvk: unknown option '-y'; try 'tvk --help'|tvk|K3T1 -y
2|tvk: unknown option '--'; try 'tvk --help'|tvk|-- K3T1
2|tvk: option -S takes its character right after it: -Sx, not -S x; try 'tvk --help'|tvk|K3T1 -S x
2|tvk: option /b takes its character right after it: /b1, not /b 1; try 'tvk --help'|tvk|K3T1 /b 1
2|tvk: 標準入力と標準出力が端末ではありません。端末の中で起動してください。|tvk|-x
2|tvk: 標準入力と標準出力が端末ではありません。端末の中で起動してください。|tvk|-q
2|tvk: 標準入力と標準出力が端末ではありません。端末の中で起動してください。|tvk|/?
2|tvk: 標準入力と標準出力が端末ではありません。端末の中で起動してください。|tvk|-
2|tvk: unknown option '-y'; try 'tvk --help'|tvk|-y -B0
2|tvk: 標準入力と標準出力が端末ではありません。端末の中で起動してください。|tvk|K3T1 -S
2|tvk: 標準入力と標準出力が端末ではありません。端末の中で起動してください。|tvk|K3T1 -S -N8
2|tvk: 標準入力と標準出力が端末ではありません。端末の中で起動してください。|tvk|K3T1 -S xy
2|tvk: 標準入力と標準出力が端末ではありません。端末の中で起動してください。|tvk|K3T1 /x
2|tvk: 標準入力と標準出力が端末ではありません。端末の中で起動してください。|tvk|K3T1 -B0 -n9 -A@ -S!
2|tvk: 標準入力と標準出力が端末ではありません。端末の中で起動してください。|tvk|-dir/K3T1
2|tvk-check: unknown option '--bogus'; try 'tvk-check --help'|tvk-check|--bogus K3T1
2|tvk-check: unknown option '-X1'; try 'tvk-check --help'|tvk-check|-X1 K3T1
2|tvk-check: option -A needs its character right after it, as in -A@; try 'tvk-check --help'|tvk-check|-A K3T1
2|tvk-check: no problem file named; try 'tvk-check --help'|tvk-check|
2|tvk-check: --show needs a question number from 1, not 'x'; try 'tvk-check --help'|tvk-check|--show x K3T1
2|tvk-check: --show takes one problem file; try 'tvk-check --help'|tvk-check|--show 1 A B
2|tvk-log: unknown option '--bogus'; try 'tvk-log --help'|tvk-log|--bogus
2|tvk-log: --by takes label, file, day, learner or question, not 'week'; try 'tvk-log --help'|tvk-log|--by week
2|tvk-log: --by needs label, file, day, learner or question; try 'tvk-log --help'|tvk-log|--by
2|tvk-log: --csv gives one row per run, or the table of --by learner or --by question; not --by day; try 'tvk-log --help'|tvk-log|--csv --by day
TABLE
# -x.TK names a problem file: the drill's rule takes it as the file, not as an option
(cd "$work/files" && "$tvk" -x </dev/null >"$work/out" 2>"$work/err")
grep -q "must be a terminal" "$work/err" || fail "tvk -x with -x.TK present: $(cat "$work/err")"

# --help: every line within 80 columns, in English and, under a Japanese locale, in Japanese
for program in "$tvk" "$check" "$log"; do
  name="$(basename "$program")"
  for locale in C.UTF-8 ja_JP.UTF-8; do
    text="$(LC_ALL='' LC_MESSAGES='' LANG="$locale" "$program" --help)"
    widest="$(LC_ALL=C.UTF-8 wc -L <<<"$text")"
    [ "$widest" -le 80 ] || fail "$name --help under $locale has a line of $widest columns"
    case "$locale" in
      ja_*) grep -q "^使い方: $name" <<<"$text" || fail "$name --help under $locale is not in Japanese" ;;
      *) grep -q "^Usage: $name" <<<"$text" || fail "$name --help under $locale is not in English" ;;
    esac
  done
  # LC_ALL wins over LANG, as for every other message category
  LC_ALL=C.UTF-8 LANG=ja_JP.UTF-8 "$program" --help | grep -q "^Usage: $name" || fail "$name: LC_ALL=C.UTF-8 is not English"
  LC_ALL='' LC_MESSAGES=ja_JP.UTF-8 LANG=C "$program" --help | grep -q "^使い方" || fail "$name: LC_MESSAGES=ja_JP is not Japanese"
done
# a Japanese locale in EUC-JP or Shift-JIS gets its help in that encoding
LC_ALL=ja_JP.eucJP "$tvk" --help | iconv -f EUC-JP -t UTF-8 | grep -q "^使い方: tvk" || fail "tvk --help in EUC-JP"
LC_ALL=ja_JP.SJIS "$check" --help | iconv -f CP932 -t UTF-8 | grep -q "^使い方: tvk-check" || fail "--help in Shift-JIS"

exit $((failures > 0))

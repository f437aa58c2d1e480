// tvk-check --help, in English and in Japanese; every line within 80 columns.
#include "app/check/command_line.h"

namespace tvk::app {

// Printed byte for byte, so the text must end with its own newline. Rows 6 to 21 here, counted
// from 1, are rows 5 to 20 in printQuestionArea, which counts from 0. Status 2 covers two cases,
// an unreadable file and an unusable command line, because main.cpp gives both the same number.
const char* const CheckUsage =
    "Usage: tvk-check [-Ac] [-Nc] [-Sc] FILE ...\n"
    "       tvk-check --show N [-Ac] [-Nc] [-Sc] FILE\n"
    "       tvk-check -h | --help | -V | --version\n"
    "\n"
    "Checks problem files as the drill reads them, with its own loader and layout,\n"
    "and tells by line where a question cannot be answered or shown as written.\n"
    "FILE may be named as for tvk, without its .TK. Screen rows are counted from 1 at\n"
    "the top, as in the guide to problem files.\n"
    "\n"
    "Options, as for tvk (the character follows the letter without a space):\n"
    "  -Ac  the character that begins choice lines and separates choices (default #)\n"
    "  -Nc  the highest choice that can be picked: 5 to 9, or A to P for 10 to 25\n"
    "       (default 5); a /N line in the file wins over it\n"
    "  -Sc  the skip key (default #): an answer key equal to it cannot be picked\n"
    "  -Bc  accepted, as tvk takes it, and without effect on the check\n"
    "  --show N       print question N as the drill lays it out (rows 6 to 21)\n"
    "  -h, --help     print this help\n"
    "  -V, --version  print the version\n"
    "\n"
    "Exit status: 0 no problems; 1 problems found; 2 a file cannot be read, or the\n"
    "command line cannot be used.\n";

// Says the same as CheckUsage, so a change to an option or exit status belongs in both. It is held
// in UTF-8 and converted to the locale's encoding when printed. A full-width character takes two
// columns, so 80 columns hold at most 40 of them; likewise the usage lines are indented by 8, the
// width of three such characters, a colon and a space.
const char* const CheckUsageJapanese =
    "使い方: tvk-check [-Ac] [-Nc] [-Sc] ファイル ...\n"
    "        tvk-check --show N [-Ac] [-Nc] [-Sc] ファイル\n"
    "        tvk-check -h | --help | -V | --version\n"
    "\n"
    "問題ファイルをドリル自身の読み込みと配置で読み、設問が書いたとおりに答えられない\n"
    "所や表示されない所を行ごとに知らせる。ファイルは tvk と同じく .TK を付けずに\n"
    "指定できる。画面の行は、問題ファイルの手引きと同じく上端を1行目と数える。\n"
    "\n"
    "オプション（tvk と同じ。文字は空白をあけずに英字に続ける）:\n"
    "  -Ac  選択肢の行の先頭と選択肢の区切りの文字（既定は #）\n"
    "  -Nc  選べる選択肢の上限: 5 から 9、または A から P で 10 から 25（既定は 5）。\n"
    "       ファイルの /N の行がこれに優先する\n"
    "  -Sc  スキップキー（既定は #）: これと同じ解答キーは選べない\n"
    "  -Bc  tvk と同じく受け付けるが、検査には関係しない\n"
    "  --show N       設問 N をドリルの配置のとおりに表示する（6行目から21行目）\n"
    "  -h, --help     この説明を表示する\n"
    "  -V, --version  版を表示する\n"
    "\n"
    "終了ステータス: 0 は問題なし。1 は問題あり。2 は読めないファイルがあるか、\n"
    "コマンドラインが使えないとき。\n";

}  // namespace tvk::app

// tvk-log --help, in English and in Japanese; every line within 80 columns.
#include "app/log/command_line.h"

namespace tvk::app {

// The text restates by hand what other code decides: the options parseLogCommandLine accepts,
// Label as the default grouping, the file name run.cpp takes from engine::HistoryFileName, and the
// statuses 0 and 2. A change to one of these must be made here and in the Japanese text as well.
// The literals join into a single string, so each line needs its own \n. Descriptions start at
// column 18, two spaces after --spreadsheet, the longest option.
const char* const LogUsage =
    "Usage: tvk-log [--csv | --spreadsheet] [--by label|file|day] [FILE ...]\n"
    "       tvk-log -h | --help | -V | --version\n"
    "\n"
    "Shows the runs in the drill's history files (drilllog.dat in this directory when\n"
    "no FILE is named), read as the drill reads them: for each drill the runs, the\n"
    "time, the accuracy and speed over all runs as the drill's panel shows them, of\n"
    "the last and of the best run, and a chart of both over the runs.\n"
    "\n"
    "  --by label     one block per drill, the files merged (the default)\n"
    "  --by file      one block per file, named by its path, its drills inside\n"
    "  --by day       the runs and time of each day\n"
    "  --csv          one row per run, UTF-8; a cell that begins with = + - or @ gets\n"
    "                 a ' before it, so it is not run as a formula\n"
    "  --spreadsheet  --csv with the byte-order mark and CR LF line ends that\n"
    "                 spreadsheet programs need to read UTF-8\n"
    "  -h, --help     print this help\n"
    "  -V, --version  print the version\n"
    "\n"
    "Records hold month, day, hour and minute but no year: runs are taken in the\n"
    "order of their file, and a month that goes back starts a new year. Damaged lines\n"
    "are skipped and counted at the end. Colour only on a terminal, not with NO_COLOR\n"
    "or TERM=dumb.\n"
    "\n"
    "Exit status: 0 shown; 2 a file cannot be read, no history here, or the command\n"
    "line cannot be used.\n";

// Keeps the same options in the same order as LogUsage, so the two can be compared line by line.
// Kana and kanji take two columns each on a terminal: 40 of them fill an 80-column line, so
// measure the width shown, not characters or bytes. printHelp converts the text to the locale's
// encoding, so keep to characters that Japanese encodings hold.
const char* const LogUsageJapanese =
    "使い方: tvk-log [--csv | --spreadsheet] [--by label|file|day] [ファイル ...]\n"
    "        tvk-log -h | --help | -V | --version\n"
    "\n"
    "ドリルの記録ファイル（指定しなければこのディレクトリの drilllog.dat）の回を、\n"
    "ドリルと同じ読み方で表示する。ドリルごとに回数、時間、全回の正解率と速度（ドリル\n"
    "の画面の表示と同じ計算）、最新と最高の回の正解率と速度、その推移の図。\n"
    "\n"
    "  --by label     ドリルごとにまとめる。ファイルは合わせる（既定）\n"
    "  --by file      ファイルごとにまとめ、パスで示し、その中をドリルごとに分ける\n"
    "  --by day       日ごとの回数と時間\n"
    "  --csv          1回を1行として UTF-8 で書く。= + - @ で始まるセルには前に '\n"
    "                 を付け、数式として実行されないようにする\n"
    "  --spreadsheet  --csv に、表計算ソフトが UTF-8 を読むのに要る BOM と CR LF の\n"
    "                 行末を付ける\n"
    "  -h, --help     この説明を表示する\n"
    "  -V, --version  版を表示する\n"
    "\n"
    "記録には月、日、時、分があるが年はない。回はファイルの順に読み、月が戻ると翌年と\n"
    "みなす。壊れた行は飛ばし、最後に数を示す。色は端末に書くときだけで、NO_COLOR や\n"
    "TERM=dumb のときは付けない。\n"
    "\n"
    "終了ステータス: 0 は表示した。2 は読めないか記録のないファイルがあるか、\n"
    "コマンドラインが使えないとき。\n";

}  // namespace tvk::app

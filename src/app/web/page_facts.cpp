// Writes page_facts.js, the facts the page's scripts share with the program, from the headers
// that hold them: run under node at build time, so that no number or name is typed twice.
#include <cstdio>

#include "engine/history.h"
#include "engine/start_up.h"
#include "host/web/web_page_calls.h"
#include "platform/display.h"

int main(int argc, char** argv) {
    using namespace tvk;
    using namespace tvk::host::web_input;
    if (argc != 2) {
        std::fprintf(stderr, "usage: page_facts OUT.js\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out,
                 "// Written by src/app/web/page_facts.cpp from the program's headers: not to be edited.\n"
                 "'use strict';\n"
                 "/* exported TvkFacts */\n"
                 "const TvkFacts = Object.freeze({\n"
                 "  Cols: %d,\n"
                 "  Rows: %d,\n"
                 "  CellWidth: %d,\n"
                 "  PcAtCellHeight: %d,\n"
                 "  Pc98CellHeight: %d,\n"
                 "  BlinkHalfMs: %lld,\n"
                 "  Event: Object.freeze({Key: %d, EscPress: %d, EscRepeat: %d, EscRelease: %d, Pointer: %d, "
                 "HangUp: %d}),\n"
                 "  EventInts: %d,\n"
                 "  CellBytes: %d,\n"
                 "  CellFlag: Object.freeze({Blink: %d, Lead: %d, Trail: %d}),\n"
                 "  HistoryFile: '%s',\n"
                 "  SampleFile: '%s',\n"
                 "});\n",
                 platform::ScreenCols, platform::ScreenRows, platform::CellWidth, platform::PcAtCellHeight,
                 platform::Pc98CellHeight, static_cast<long long>(platform::BlinkHalfMicros / 1000), Key, EscPress,
                 EscRepeat, EscRelease, Pointer, HangUp, EventInts, CellBytes, CellFlagBlink, CellFlagLead,
                 CellFlagTrail, engine::HistoryFileName, engine::DefaultFile);
    return std::fclose(out) == 0 ? 0 : 1;
}

// Writes page_facts.js, the facts the page's scripts share with the program, from the headers
// that hold them: run under node at build time, so that no number or name is typed twice.
#include <cstdio>

#include "engine/drill_loop.h"
#include "engine/drill_news.h"
#include "engine/history.h"
#include "engine/question_log.h"
#include "engine/start_up.h"
#include "host/web/web_page_calls.h"
#include "platform/display.h"
#include "platform/frame_clock.h"
#include "screen/play_cue.h"
#include "screen/screen_layout.h"

namespace {
// The drill looks for a held ESC once a frame while it waits for a pick, but a wrong pick keeps
// it away longer: the cue, the frames the pick stays in its blank, then the frame of the next
// look. The page's ESC button gives up after a hold this long: wherever it starts, it gives
// up, as the key held as long does; a tap never does.
constexpr int EscHoldFrames = tvk::screen::WrongCueFrames + tvk::engine::WrongChoiceFrames + 1;
using M = tvk::engine::DrillMoment;
int moment(M m) { return static_cast<int>(m); }
}  // namespace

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
                 "  QuestionFile: '%s',\n"
                 "  SampleFile: '%s',\n"
                 "  FramesPerSecond: %d,\n"
                 "  EscHoldFrames: %d,\n"
                 "  Moment: Object.freeze({QuestionShown: %d, PickRight: %d, PickWrong: %d, QuestionDone: %d}),\n"
                 "  QuestionRows: [%d, %d],\n"
                 "});\n",
                 platform::ScreenCols, platform::ScreenRows, platform::CellWidth, platform::PcAtCellHeight,
                 platform::Pc98CellHeight, static_cast<long long>(platform::BlinkHalfMicros / 1000), Key, EscPress,
                 EscRepeat, EscRelease, Pointer, HangUp, EventInts, CellBytes, CellFlagBlink, CellFlagLead,
                 CellFlagTrail, engine::HistoryFileName, engine::QuestionFileName, engine::DefaultFile,
                 platform::FrameClock::FramesPerSecond, EscHoldFrames, moment(M::QuestionShown), moment(M::PickRight),
                 moment(M::PickWrong), moment(M::QuestionDone), screen::FirstQuestionRow, screen::LastQuestionRow);
    return std::fclose(out) == 0 ? 0 : 1;
}

// The drill's pauses and held input on the ScriptHost while its idle sleep is in effect: every
// input below arrives after seconds without any, in the middle of a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/run_totals.h"
#include "host/core/sjis_text.h"
#include "support/drill_run.h"

namespace tvk::engine {
namespace {

using test::DrillRun;

constexpr std::int64_t frames(int n) { return (n * 1'000'000LL + 59) / 60; }
constexpr double Arrival = 2.0101;  // seconds, so that what follows arrives inside a frame

const std::string Header = "テスト\nlabel\n";
const std::string OneBlank = Header + "A _ B\n#x#y\n1\n";

// When a cell came to show a glyph after the script's first pause ended, having shown
// another one since; -1 if it never did.
struct CellWatch {
    CellWatch(DrillRun& d, int row, int col, std::string glyph) {
        host::ScriptHost& s = d.script();
        s.onPresent = [this, &s, row, col, glyph](const platform::ScreenView& v, std::int64_t t) {
            ++presents;
            if (s.pauseEnds().empty() || at >= 0) return;
            if (host::cellGlyphUtf8(v.screen, row, col) != glyph) other = true;
            else if (other) at = t - s.pauseEnds()[0];
        };
    }
    std::int64_t at = -1;
    int presents = 0;
    bool other = false;
};

TEST(DrillTiming, PausesKeepTheirFramesFromTheInputThatStartedThem) {
    struct Case {
        const char* what;
        std::uint16_t mode;
        std::string file;
        void (*script)(host::ScriptHost&);
        int row, col;
        const char* glyph;
        int frames;
    };
    const Case cases[] = {
        {"a wrong pick stays red 20 frames", platform::PcAtBit, OneBlank,
         [](host::ScriptHost& s) { s.pauseSeconds(Arrival).key('2').keys("1\r1\r"); }, 5, 12, "_", 20},
        {"a click is scored after the 10-frame pause", platform::PcAtBit, OneBlank,
         [](host::ScriptHost& s) { s.pauseSeconds(Arrival).click(8, 13).key('\r'); }, 4, 54, "(", 10},
        {"the miss message after a click outside every box", platform::PcAtBit, OneBlank,
         [](host::ScriptHost& s) { s.pauseSeconds(Arrival).click(15, 70).pauseSeconds(1).key('1').key('\r'); }, 23, 45,
         "数", 10},
        {"PC-98: 50 frames after a clean question", platform::Pc98Bit, Header + "A _ B\n#x#y\n1\nC _ D\n#x#y\n1\n",
         [](host::ScriptHost& s) { s.pauseSeconds(Arrival).key('1').key('1').key('\r'); }, 5, 10, "C", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrillRun d(c.mode);
        d.problem(c.file);
        c.script(d.script());
        CellWatch watch(d, c.row, c.col, c.glyph);
        EXPECT_EQ(d.run({"Q", "-B0"}), 0);
        EXPECT_EQ(watch.at, frames(c.frames));
        EXPECT_LT(watch.presents, 200) << "the drill slept while it waited";
    }
}

TEST(DrillTiming, CueNotesKeepTheirFrames) {
    DrillRun d;
    d.problem(Header + "A _ B\n#x#y\n1\n");
    d.script().pauseSeconds(Arrival).key('2').pauseSeconds(Arrival).keys("1\r").pauseSeconds(Arrival).keys("1\r");
    EXPECT_EQ(d.run({"Q", "-B1"}), 0);
    std::vector<double> hz, at;
    for (const auto& t : d.script().tones()) {
        hz.push_back(t.hz);
        at.push_back(t.frame);
    }
    ASSERT_EQ(hz.size(), 7u);  // wrong: 220, off; the question again, right: 880 785 880 780 off
    EXPECT_NEAR(at[1] - at[0], 8, 1e-3);
    const double want[] = {6, 9, 15, 18};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(at[3 + i] - at[2], want[i], 1e-3) << i;
}

TEST(DrillTiming, AHeldButtonStillPicksEveryElevenFramesAndTheWrongPauses) {
    // 11 frames to a pick, 20 in red: picks at 11, 42, 73, 104 frames of the two seconds
    DrillRun d;
    d.problem(OneBlank);
    d.script().pauseSeconds(Arrival).moveToCell(8, 22).press().pauseSeconds(2).release().keys("1\r1\r");
    EXPECT_EQ(d.run(), 0);
    EXPECT_EQ(wrongCount, 4);
    EXPECT_EQ(rightCount, 2);
}

TEST(DrillTiming, EscHeldQuitsAsItArrives) {
    DrillRun d;
    d.problem(OneBlank);
    d.script().pauseSeconds(Arrival).escDown();
    EXPECT_EQ(d.run(), 0);
    EXPECT_FALSE(d.hasHistory()) << "quit";
    ASSERT_EQ(d.script().pauseEnds().size(), 1u);
    EXPECT_LT(d.script().steadyMicros() - d.script().pauseEnds()[0], frames(1));
}

}  // namespace
}  // namespace tvk::engine

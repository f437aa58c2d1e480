/*
 * Feeds scripted terminal replies to CapabilityNegotiation, with no terminal attached, and checks
 * the bytes it wants written and the settings it settles on. The table-driven test starts a fresh
 * negotiation per script, sends each step through take() or leave(), and folds the partial results
 * into an Outcome that is compared at the end. Time is passed in as plain numbers, so deadlines
 * are checked without waiting. The remaining tests cover what the table leaves out: redrawing
 * after a second probe, how long an answer may be expected, and asking again for unanswered
 * keyboard flags.
 */
#include "host/terminal/capability_negotiation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tvk::host {
namespace {

using K = TerminalReply::Kind;
using N = CapabilityNegotiation;
// Cursor reports in the scripts are offsets from this column: S + 1 then S + 3 settles on widths
// {1, true}, S + 2 then S + 4 on {2, true}. The second report lies two columns past the first in
// both cases, so the first one tells them apart.
constexpr int S = GlyphWidthProbe::StartCol;
constexpr int Cols = 80;
constexpr const char* Wide = "\x1b]5379;col_size_of_width_a=2\x07";

// One reply of the terminal (or, without one, tvk handing the terminal back) and the bytes
// tvk writes for it: "probe" stands for the glyph-width probe's own bytes.
struct Step {
    // Empty selects the leave() branch of the runner instead of take().
    std::optional<TerminalReply> reply;
    std::string wrote;
};
// A first reply, even with flags 0, makes tvk push 31, all five flag bits, and query again. The
// next reply shows what was taken: 1 | 4 lacks the event-types bit 2, so the scripts expect a fall
// back to 1.
Step kitty(int flags, std::string wrote = "") { return {TerminalReply::of(K::Kitty, flags), std::move(wrote)}; }
Step sync(int on) { return {TerminalReply::of(K::Sync, on), ""}; }
Step fence(std::string wrote = "") { return {TerminalReply::of(K::Attributes), std::move(wrote)}; }
Step cursorAt(int col, std::string wrote = "") { return {TerminalReply::cursorAt(4, col), std::move(wrote)}; }
// The scripts expect a new fence query here only where the earlier fence was already answered;
// otherwise that answer is still due and nothing is written.
Step leave(std::string wrote = "") { return {std::nullopt, std::move(wrote)}; }

// What the host is left with: the settings last applied, and what it would turn on again
// after a stop.
struct Outcome {
    // Empty means no step reported widths, which differs from {0, false}, the result when a fence
    // arrives before the cursor reports.
    std::optional<std::pair<int, bool>> widths;
    std::optional<bool> synchronized;
    bool releases = false;
    bool awaiting = false;
    int kittyAfterStop = -1;  // the flags pushed again; -1 none
    bool mltermWide = false;
};

struct Script {
    const char* name;
    bool mlterm;
    std::vector<Step> steps;
    Outcome outcome;
};

// clang-format off
const Script scripts[] = {
    {"kitty, sync and two-cell ambiguous glyphs", false,
     {kitty(0, "\x1b[>31u\x1b[?u"), kitty(31), sync(1), cursorAt(S + 2), cursorAt(S + 4), fence()},
     {std::pair{2, true}, true, true, false, 31, false}},
    {"kitty without event types falls back to disambiguation", false,
     {kitty(0, "\x1b[>31u\x1b[?u"), kitty(1 | 4, "\x1b[=1u"), fence()},
     {std::pair{0, false}, std::nullopt, false, false, 1, false}},
    {"kitty that takes only disambiguation keeps it", false,
     {kitty(0, "\x1b[>31u\x1b[?u"), kitty(1), fence()},
     {std::pair{0, false}, std::nullopt, false, false, 1, false}},
    {"a plain terminal answers only the fence", false,
     {fence()},
     {std::pair{0, false}, std::nullopt, false, false, -1, false}},
    {"a terminal without synchronized output", false,
     {sync(0), cursorAt(S + 1), cursorAt(S + 3), fence()},
     {std::pair{1, true}, false, false, false, -1, false}},
    {"a silent terminal leaves everything awaited", false,
     {},
     {std::nullopt, std::nullopt, false, true, -1, false}},
    {"the fence before the reports closes the probe", false,
     {fence(), cursorAt(S + 2), cursorAt(S + 4)},
     {std::pair{0, false}, std::nullopt, false, false, -1, false}},
    {"one-cell ambiguous glyphs outside mlterm stay so", false,
     {cursorAt(S + 1), cursorAt(S + 3), fence()},
     {std::pair{1, true}, std::nullopt, false, false, -1, false}},
    {"mlterm is widened and measured again", true,
     {cursorAt(S + 1), cursorAt(S + 3, std::string(Wide) + "probe\x1b[c"), fence(), cursorAt(S + 2), cursorAt(S + 4),
      fence()},
     {std::pair{2, true}, std::nullopt, false, false, -1, true}},
    {"mlterm that stays at one cell is asked once", true,
     {cursorAt(S + 1), cursorAt(S + 3, std::string(Wide) + "probe\x1b[c"), fence(), cursorAt(S + 1), cursorAt(S + 3),
      fence()},
     {std::pair{1, true}, std::nullopt, false, false, -1, true}},
    {"mlterm's second probe cut short by its fence", true,
     {cursorAt(S + 1), cursorAt(S + 3, std::string(Wide) + "probe\x1b[c"), fence(), fence()},
     {std::pair{0, false}, std::nullopt, false, false, -1, true}},
    {"a kitty reply while leaving pushes nothing", false,
     {fence(), leave("\x1b[c"), kitty(0), fence()},
     {std::pair{0, false}, std::nullopt, false, false, -1, false}},
    {"flags taken while leaving are set after a stop, with the fallback", false,
     {kitty(0, "\x1b[>31u\x1b[?u"), fence(), leave("\x1b[c"), kitty(1 | 2), fence()},
     {std::pair{0, false}, std::nullopt, false, false, 1, false}},
    {"mlterm is not widened while leaving", true,
     {cursorAt(S + 1), leave(), cursorAt(S + 3)},
     {std::pair{1, true}, std::nullopt, false, true, -1, false}},
    {"a terminal that never answered is not asked on leaving", false,
     {leave()},
     {std::nullopt, std::nullopt, false, true, -1, false}},
};
// clang-format on

std::string replaced(std::string s, const std::string& probe) {
    // Text without the placeholder comes back unchanged; 5 is the length of "probe".
    if (auto at = s.find("probe"); at != std::string::npos) s.replace(at, 5, probe);
    return s;
}

TEST(CapabilityNegotiation, RepliesTurnIntoBytesAndSettings) {
    GlyphEncoder glyphs("UTF-8");
    // Built with the same encoder and column count as the negotiations below, so it matches the
    // probe bytes they write.
    const std::string probe = GlyphWidthProbe().start(glyphs, Cols);
    for (const auto& script : scripts) {
        N n(glyphs, script.mlterm);
        NegotiationStep first = n.start(Cols, 0);
        EXPECT_EQ(first.write, probe + N::Queries) << script.name;
        EXPECT_EQ(first.replyDeadline, N::SilentTerminalMicros) << script.name;
        Outcome got;
        bool leaving = false;
        std::int64_t now = 0;
        for (const auto& step : script.steps) {
            now += 1000;
            NegotiationStep s;
            if (step.reply) {
                s = n.take(*step.reply, {now, Cols, leaving, true});
            } else {
                // Stays set for the replies that follow, which is why a later kitty(0) pushes
                // nothing and a one-cell mlterm is not widened.
                leaving = true;
                s = n.leave();
            }
            // Mode sequences go out ahead of the step's other bytes, so the two are joined in that
            // order before comparing.
            EXPECT_EQ(modeOnBytes(s.modes, s.again) + s.write, replaced(step.wrote, probe)) << script.name;
            // An absent field means no change, so the last value reported is the one kept.
            if (s.glyphWidths) got.widths = s.glyphWidths;
            if (s.synchronized) got.synchronized = s.synchronized;
            if (s.releaseReports) got.releases = *s.releaseReports;
            if (s.replyDeadline) {
                // A deadline of 0 means there is nothing left to wait for, and it has to agree
                // with awaiting().
                EXPECT_EQ(*s.replyDeadline == 0, !n.awaiting()) << script.name;
            }
        }
        got.awaiting = n.awaiting();
        ModeSet again = n.modes(true);
        got.kittyAfterStop = again.has(Mode::KittyKeys) ? again.kittyFlags : -1;
        got.mltermWide = again.has(Mode::MltermWide);
        const Outcome& want = script.outcome;
        EXPECT_EQ(got.widths, want.widths) << script.name;
        EXPECT_EQ(got.synchronized, want.synchronized) << script.name;
        EXPECT_EQ(got.releases, want.releases) << script.name;
        EXPECT_EQ(n.kittyReleases(), want.releases) << script.name;
        EXPECT_EQ(got.awaiting, want.awaiting) << script.name;
        EXPECT_EQ(got.kittyAfterStop, want.kittyAfterStop) << script.name;
        EXPECT_EQ(got.mltermWide, want.mltermWide) << script.name;
        // A terminal that never reported on synchronized output counts as one without it.
        EXPECT_EQ(again.has(Mode::Synchronized), want.synchronized.value_or(false)) << script.name;
    }
}

// A terminal gets a second probe only where the first wrote over the screen already drawn.
TEST(CapabilityNegotiation, MltermsSecondProbeRedrawsADrawnScreen) {
    GlyphEncoder glyphs("UTF-8");
    for (bool presented : {false, true}) {
        N n(glyphs, true);
        n.start(Cols, 0);
        n.take(cursorAt(S + 1).reply.value(), {0, Cols, false, presented});
        // The second report completes the one-cell measurement, and that is what starts the
        // widening and the second probe.
        NegotiationStep s = n.take(cursorAt(S + 3).reply.value(), {500, Cols, false, presented});
        EXPECT_EQ(s.redrawWhole, presented);
        // The wait restarts from the time of this reply, 500, not from the start at 0.
        EXPECT_EQ(s.replyDeadline, 500 + N::SilentTerminalMicros);
    }
}

// The hand-back waits for an answer only from a terminal that answers, or may yet.
TEST(CapabilityNegotiation, AnswersWhileItMayStill) {
    GlyphEncoder glyphs("UTF-8");
    N n(glyphs, false);
    n.start(Cols, 1'000);
    // The limit is exclusive: started at 1'000, the terminal may still answer one microsecond
    // before the deadline but not at it.
    EXPECT_TRUE(n.answers(1'000 + N::SilentTerminalMicros - 1));
    EXPECT_FALSE(n.answers(1'000 + N::SilentTerminalMicros));
    n.take(fence().reply.value(), {2'000, Cols, false, false});
    // Once the fence has been answered, the silence deadline no longer applies, however late it
    // is.
    EXPECT_TRUE(n.answers(1'000'000'000));
    EXPECT_FALSE(n.awaiting());
    EXPECT_EQ(n.leave().write, N::AttributesQuery);
    EXPECT_TRUE(n.awaiting());
    // Gives up the wait that leave() began, without any reply having arrived.
    n.stopAwaiting();
    EXPECT_FALSE(n.awaiting());
}

// Pushed and not yet answered: entering again after a stop asks once more.
TEST(CapabilityNegotiation, FlagsPushedAndUnansweredAreAskedAgain) {
    GlyphEncoder glyphs("UTF-8");
    N n(glyphs, false);
    n.start(Cols, 0);
    // No flags have been pushed yet, so there is nothing to ask about.
    EXPECT_EQ(n.reasking(true), "");
    n.take(kitty(0).reply.value(), {0, Cols, false, false});
    EXPECT_EQ(modeOnBytes(n.modes(true)) + n.reasking(true), "\x1b[>31u\x1b[?u");
    EXPECT_EQ(n.reasking(false), "");
    // This reply settles the question: the flags are still pushed on entering again, but the query
    // is dropped.
    n.take(kitty(31).reply.value(), {0, Cols, false, false});
    EXPECT_EQ(modeOnBytes(n.modes(true)) + n.reasking(true), "\x1b[>31u");
}

}  // namespace
}  // namespace tvk::host

/*
 * Draws a TextScreen through VtRenderer and checks the escape sequences that come out, either byte
 * for byte or by feeding them to a ModelTerminal and comparing its cells. The renderer remembers
 * what it has drawn, so many tests render once to get the whole first frame out of the way, change
 * some cells and then look at the difference alone. Time is handed in by the test, which fixes the
 * blink phase. The random test joins these parts: it changes the screen for 200 frames and wants
 * the model to match after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "host/core/sjis_text.h"
#include "host/core/vt_renderer.h"
#include "terminal_model.h"

namespace tvk::host {
namespace {

using platform::CellPart;
using platform::ScreenView;
using platform::TextScreen;

// Indexed by DOS colour, where blue is 1 and red is 4; SGR has them the other way round, so box 1
// is 44 and box 4 is 41. The bright half, 8 to 15, uses the codes from 100 up.
constexpr int BoxBackground[16] = {40, 44, 42, 46, 41, 45, 43, 47, 100, 104, 102, 106, 101, 105, 103, 107};

struct RendererFixture : ::testing::Test {
    // The order of these two matters: members are built as declared, and the renderer is
    // constructed from the encoder.
    GlyphEncoder glyphs{"UTF-8"};
    VtRenderer renderer{glyphs};
    TextScreen screen;
    // -1 stands for no pointer on the screen. The position is copied into a new view for each
    // frame, so a test moves the pointer by setting these and rendering again.
    int pointerRow = -1, pointerCol = -1;

    ScreenView view() const {
        ScreenView v{screen};
        v.pointerRow = pointerRow;
        v.pointerCol = pointerCol;
        return v;
    }
    // A test that leaves the time at 0 stays in the blink phase that shows the glyphs.
    std::string render(std::int64_t now = 0) { return renderer.render(view(), now); }
    // A renderer of its own over a blank screen with the cursor hidden, for a case of a table.
    VtRenderer fresh() {
        // This wipes the fixture's shared screen, so it has to be called before cells are put, not
        // after.
        screen = TextScreen{};
        screen.cursorVisible = false;
        return VtRenderer{glyphs};
    }
    void put(int row, int col, const std::string& utf8, std::uint8_t colour = 0) {
        std::string s = sjisOf(utf8);
        for (std::size_t i = 0; i < s.size(); ++col) {
            auto b = static_cast<std::uint8_t>(s[i]);
            // These ranges are the lead bytes of Shift-JIS; half-width katakana such as 0xB6 lie
            // between them and stay single. For a pair the column moves twice, once here and once
            // in the loop, so "日本A" at column 10 lands on 10, 12 and 14.
            if ((b >= 0x81 && b <= 0x9F) || b >= 0xE0) {
                screen.putDouble(row, col++, b, static_cast<std::uint8_t>(s[i + 1]), colour, false);
                i += 2;
            } else {
                screen.putSingle(row, col, b, colour, false);
                ++i;
            }
        }
    }
    static std::string sjisOf(const std::string& utf8) {
        // the few characters these tests draw
        static const std::pair<const char*, const char*> table[] = {
            {"日", "\x93\xFA"}, {"本", "\x96\x7B"}, {"□", "\x81\xA0"}, {"■", "\x81\xA1"}, {"○", "\x81\x9B"},
            {"①", "\x87\x40"},  {"α", "\x83\xBF"},  {"─", "\x84\x9F"}, {"ｶ", "\xB6"},     {"ﾅ", "\xC5"},
        };
        std::string out;
        for (std::size_t i = 0; i < utf8.size();) {
            bool found = false;
            for (auto [u, s] : table) {
                std::string_view us(u);
                if (utf8.compare(i, us.size(), us) == 0) {
                    out += s;
                    i += us.size();
                    found = true;
                    break;
                }
            }
            // What the table doesn't match is copied byte by byte, which is right for ASCII only.
            // Another Japanese character needs a table entry before a test can draw it.
            if (!found) out += utf8[i++];
        }
        return out;
    }

    // The terminal shows the screen: every cell's glyph in its own column (blinking ones away
    // in the hidden phase), its colours, and the cursor where the emulated one is.
    void expectShows(const test::ModelTerminal& term, int rows, int ambiguousWidth, bool blinkHidden = false) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < TextScreen::Cols; ++c) {
                const auto& cell = screen.at(r, c);
                std::string glyph;
                const platform::Cell* attrCell = &cell;
                bool inverse = r == pointerRow && c == pointerCol;
                // Tested before the halves, because in the hidden phase both cells of a pair are
                // plain spaces: each has its own colours, and the pointer inverts just the one it
                // is on.
                if (cell.blink && blinkHidden) {
                    glyph = " ";
                } else if (cell.part == CellPart::Trail) {
                    // The right half is drawn as part of its lead, so it has the lead's colours,
                    // and a pointer on either half inverts both.
                    attrCell = &screen.at(r, c - 1);
                    inverse = inverse || (r == pointerRow && c - 1 == pointerCol);
                    bool wide = alwaysWide(firstCodePoint(cellGlyphUtf8(screen, r, c - 1)));
                    // An empty string means that the glyph to the left covers this cell. 日 covers
                    // it on any model; □ does so where ambiguous glyphs are two wide, and
                    // elsewhere a space must fill the column.
                    glyph = wide || ambiguousWidth == 2 ? "" : " ";
                } else {
                    if (cell.part == CellPart::Lead) inverse = inverse || (r == pointerRow && c + 1 == pointerCol);
                    glyph = cellGlyphUtf8(screen, r, c);
                }
                // Colour, background and pointer in the form the model reports them, such as
                // "32/0/-". These are the plain SGR codes, so the check fits a renderer on which
                // setColours has not been called.
                std::string sgr = std::to_string(attrCell->colour) + "/" +
                                  std::to_string(attrCell->box >= 0 ? BoxBackground[attrCell->box] : 0) + "/" +
                                  (inverse ? "i" : "-");
                ASSERT_EQ(term.at(r, c).glyph, glyph) << "row " << r << " col " << c;
                ASSERT_EQ(term.at(r, c).sgr, sgr) << "row " << r << " col " << c;
            }
        }
        // A cursor on a row that the terminal lacks has to be hidden, not moved to some other row.
        bool visible = screen.cursorVisible && screen.cursorRow < rows;
        ASSERT_EQ(term.cursorVisible(), visible);
        if (visible) {
            ASSERT_EQ(term.cursorRow(), screen.cursorRow);
            ASSERT_EQ(term.cursorCol(), screen.cursorCol);
        }
        ASSERT_EQ(term.controls, 0) << "a control byte reached the terminal";
        ASSERT_EQ(term.blinks, 0) << "blinking is the renderer's";
    }
};

TEST_F(RendererFixture, FirstFrameKeepsTheOldContentInHistoryAndClears) {
    std::string out = render();
    // From the bottom line each of the 25 newlines scrolls one row into the history, which has to
    // happen before the clear erases it. Searching backwards from position 0 matches at the start
    // of the output only.
    EXPECT_EQ(out.rfind("\x1b[25H" + std::string(25, '\n'), 0), 0u) << out;
    EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
    EXPECT_EQ(renderer.lastUsedRow(), -1);
}

TEST_F(RendererFixture, WritesOnlyWhatChanged) {
    render();
    EXPECT_EQ(render(), "") << "an unchanged screen writes nothing";
    // Escape sequences count from 1, so row 3, column 5 is "4;6". A column of 1 is left out, which
    // makes "[1H" the home position.
    screen.putSingle(3, 5, 'X', 0, false);
    EXPECT_EQ(render(), "\x1b[4;6HX\x1b[1H");  // the cell, then the cursor back home
    screen.putSingle(3, 6, 'Y', 0, false);
    screen.putSingle(3, 7, 'Z', 0, false);
    // Neighbours changed in the same frame share one cursor move.
    EXPECT_EQ(render(), "\x1b[4;7HYZ\x1b[1H");
    EXPECT_EQ(renderer.lastUsedRow(), 3);
}

TEST_F(RendererFixture, EveryDoubleWidthGlyphHasItsOwnMove) {
    screen.cursorVisible = false;
    render();
    put(2, 10, "日本A");
    // As long as the widths are unmeasured, an absolute column move follows a wide glyph. The next
    // one then lands in its own column even where the terminal drew the last one narrower or wider
    // than two cells.
    EXPECT_EQ(render(), "\x1b[3;11H日\x1b[13G本\x1b[15GA");
}

TEST_F(RendererFixture, AmbiguousGlyphBlanksItsRightHalfFirst) {
    screen.cursorVisible = false;
    render();
    put(1, 0, "□B");
    // a space in column 1, then □ in column 0, which covers the space where drawn wide
    EXPECT_EQ(render(), "\x1b[2;2H \x1b[G□\x1b[3GB");
}

// Once the terminal's widths are measured, glyphs follow each other without cursor moves; an
// ambiguous glyph drawn in one cell brings its padding space in the same run.
TEST_F(RendererFixture, MeasuredWidthsDropThePerGlyphMoves) {
    const struct {
        // The measured width of an ambiguous glyph, 1 or 2, with 0 for not measured; the flag
        // beside it says whether kanji take two cells.
        int ambiguous;
        bool wideIsTwo;
        const char* text;
        const char* bytes;
    } cases[] = {
        {1, true, "日本A", "\x1b[3;11H日本A"},
        {2, true, "日本A", "\x1b[3;11H日本A"},
        {1, true, "□■B", "\x1b[3;11H□ ■ B"},
        {2, true, "□■B", "\x1b[3;11H□■B"},
        {1, false, "日□B", "\x1b[3;11H日\x1b[13G□ B"},  // kanji not two cells here: placed
        {0, true, "□日", "\x1b[3;12H \x1b[11G□\x1b[13G日"},  // ambiguous unknown: placed, blanked first
    };
    for (const auto& c : cases) {
        VtRenderer r = fresh();
        r.setGlyphWidths(c.ambiguous, c.wideIsTwo);
        // The result is dropped on purpose: this is the whole first frame, and the comparison
        // below is about the text alone.
        r.render(view());
        put(2, 10, c.text);
        EXPECT_EQ(r.render(view()), c.bytes) << c.text << " ambiguous " << c.ambiguous;
    }
    render();
    // New widths make the record of what is on the terminal worthless, as glyphs may stand in
    // other columns than assumed. The next frame therefore clears and starts over.
    renderer.setGlyphWidths(1, true);
    EXPECT_NE(render().find("\x1b[2J"), std::string::npos) << "what was drawn before is drawn again";
}

TEST_F(RendererFixture, BlinkIsMadeHereAndRewritesOnlyTheBlinkingCells) {
    screen.cursorVisible = false;
    put(3, 0, "steady");
    screen.putSingle(3, 10, 'X', 32, true);
    screen.putDouble(3, 12, 0x93, 0xFA, 0, true);
    test::ModelTerminal term(25, 80, 1);
    term.feed(render(0));
    EXPECT_EQ(term.at(3, 10).glyph, "X");
    EXPECT_EQ(term.at(3, 12).glyph, "日");
    // The time at which the caller has to render again even if nothing on the screen changes.
    EXPECT_EQ(renderer.nextChangeMicros(), VtRenderer::BlinkHalfMicros);
    EXPECT_EQ(render(VtRenderer::BlinkHalfMicros - 1), "") << "nothing between two phases";

    std::string hide = render(VtRenderer::BlinkHalfMicros);
    term.feed(hide);
    // The first frame left the cursor on this row, so column moves are enough. X gives way to one
    // space in its own colour, the kanji to two, one for each column; the steady text is not
    // written again.
    EXPECT_EQ(hide, "\x1b[11G\x1b[0;32m \x1b[13G\x1b[0m  ");
    EXPECT_EQ(term.at(3, 10).glyph, " ");
    EXPECT_EQ(term.at(3, 10).sgr, "32/0/-") << "the colours stay while the glyph is away";
    EXPECT_EQ(term.at(3, 0).glyph, "s");
    EXPECT_EQ(renderer.nextChangeMicros(), 2 * VtRenderer::BlinkHalfMicros);

    term.feed(render(2 * VtRenderer::BlinkHalfMicros));
    EXPECT_EQ(term.at(3, 10).glyph, "X");
    EXPECT_EQ(term.at(3, 12).glyph, "日");

    // One cell gets a new glyph, the other only loses its blink. Both must leave the set that
    // waits for the next phase, or the renderer would go on asking to be woken.
    screen.putSingle(3, 10, 'Y', 0, false);
    screen.putDouble(3, 12, 0x93, 0xFA, 0, false);
    render(2 * VtRenderer::BlinkHalfMicros + 1);
    EXPECT_EQ(renderer.nextChangeMicros(), std::nullopt) << "no wake-ups without blinking cells";
    EXPECT_EQ(render(3 * VtRenderer::BlinkHalfMicros), "");
}

// The DOS screen's colours, whatever the terminal's theme: black behind all 80 x 25 cells,
// the palette in fixed 256-colour entries; TVK_COLORS=terminal keeps the terminal's own.
TEST_F(RendererFixture, DosColoursPaintTheWholeScreen) {
    // normalCell is wanted of the screen's other cells, colouredCell of the one at 5,5; "5:n" is
    // entry n of the 256 colours. Entry 142 is 16 + 36 * 3 + 6 * 3, equal red and green without
    // blue, and 145 has 3 for blue as well, a grey.
    const struct {
        ColourMode mode;
        bool pc98;
        std::uint8_t colour;
        std::int8_t box;
        const char* normalCell;
        const char* colouredCell;
    } cases[] = {
        {ColourMode::Dos, false, 33, -1, "5:145/5:16/-", "5:142/5:16/-"},
        {ColourMode::Dos, true, 33, -1, "5:231/5:16/-", "5:226/5:16/-"},
        {ColourMode::Dos, false, 0, 14, "5:145/5:16/-", "5:145/5:227/-"},
        {ColourMode::Terminal, false, 33, 1, "0/0/-", "33/44/-"},
    };
    for (const auto& c : cases) {
        VtRenderer r = fresh();
        r.setColours(c.mode, c.pc98);
        screen.putSingle(5, 5, 'C', c.colour, false);
        screen.at(5, 5).box = c.box;
        // Larger than 25 by 80, so that there are cells beside and below the screen to look at.
        test::ModelTerminal term(30, 100, 1);
        term.feed(r.render(view()));
        for (int row = 0; row < 25; ++row) {
            for (int col = 0; col < 80; ++col) {
                if (row == 5 && col == 5) continue;
                ASSERT_EQ(term.at(row, col).sgr, c.normalCell) << row << "," << col;
            }
        }
        EXPECT_EQ(term.at(5, 5).sgr, c.colouredCell);
        EXPECT_EQ(term.at(25, 0).sgr, "0/0/-") << "outside the screen the terminal's own";
        // The black painted behind blank cells is not content: the last used row is still that of
        // the one character.
        EXPECT_EQ(r.lastUsedRow(), 5);
    }
}

TEST_F(RendererFixture, ColoursBlinkBoxesAndThePointer) {
    screen.cursorVisible = false;
    render();
    screen.putSingle(0, 0, 'R', 31, true);
    screen.putSingle(0, 1, 'b', 0, false);
    screen.at(0, 1).box = 1;
    screen.putSingle(0, 2, 'y', 32, false);
    screen.at(0, 2).box = 14;
    pointerRow = 0;
    pointerCol = 3;
    // Each SGR begins with 0, so nothing carries over from the cell before. R blinks, yet its
    // codes hold no 5, because the renderer blinks by rewriting the cell.
    EXPECT_EQ(render(), "\x1b[0;31mR\x1b[0;44mb\x1b[0;32;103my\x1b[0;7m ");
    pointerCol = -1;
    pointerRow = -1;
    EXPECT_EQ(render(), "\x1b[4G\x1b[0m ") << "the pointer leaves: its cell comes back";
}

TEST_F(RendererFixture, ControlBytesAndLoneHalvesAreSpaces) {
    screen.cursorVisible = false;
    render();
    // Control bytes, lead bytes without a trail and codes without a glyph. 0x9B is also the
    // one-byte form of "ESC [", so a terminal that honours it would take what follows for a
    // sequence.
    const std::uint8_t bytes[] = {0x07, 0x1B, 0x0A, 0x9B, 0x81, 0xFF, 0x7F, 0x00};
    for (int i = 0; i < 8; ++i) screen.putSingle(5, i, bytes[i], 0, false);
    screen.putSingle(5, 8, 'k', 0, false);
    std::string out = render();
    EXPECT_EQ(out, "\x1b[6;9Hk") << "only the printable cell needed drawing";
}

TEST_F(RendererFixture, CursorFollowsTheEmulatedOne) {
    render();
    screen.cursorRow = 10;
    screen.cursorCol = 20;
    EXPECT_EQ(render(), "\x1b[11;21H");
    screen.cursorVisible = false;
    EXPECT_EQ(render(), "\x1b[?25l");
    screen.cursorVisible = true;
    EXPECT_EQ(render(), "\x1b[?25h");
    screen.cursorRow = 24;  // below a 24-row terminal
    // The 25th row has no place here, so the cursor goes. A new size also redraws everything,
    // hence the search within the output instead of an exact match.
    renderer.resize(24, 80);
    std::string out = render();
    EXPECT_NE(out.find("\x1b[?25l"), std::string::npos);
}

TEST_F(RendererFixture, RowTwentyFourNeedsTwentyFiveRows) {
    screen.cursorVisible = false;
    renderer.resize(24, 80);
    // Rows count from 0, so a 24-row terminal ends at row 23: row 24 is left out and nothing
    // scrolls to make room for it.
    put(24, 0, "fkeys");
    put(23, 0, "last");
    std::string out = render();
    EXPECT_NE(out.find("last"), std::string::npos);
    EXPECT_EQ(out.find("fkeys"), std::string::npos);
    renderer.resize(25, 80);
    out = render();
    EXPECT_NE(out.find("\x1b[2J"), std::string::npos) << "a new size redraws whole";
    EXPECT_NE(out.find("fkeys"), std::string::npos);
}

TEST_F(RendererFixture, SmallTerminalShowsANoticeAndRedrawsWholeWhenItFits) {
    put(0, 0, "before");
    render();
    renderer.resize(20, 60);
    std::string out = render();
    EXPECT_NE(out.find("80 x 24"), std::string::npos);
    EXPECT_NE(out.find("広げてください"), std::string::npos);
    EXPECT_NE(out.find("(60 x 20)"), std::string::npos);
    // While the notice is up, this tells of the notice and not of the screen below it: here it
    // fills rows 0 to 2.
    EXPECT_EQ(renderer.lastUsedRow(), 2);
    // The change goes into the TextScreen but not to the terminal. Both texts must come back
    // later, which takes a whole redraw, since the notice has overwritten the first.
    put(1, 0, "after");
    EXPECT_EQ(render(), "") << "the drill goes on underneath the notice";
    renderer.resize(30, 100);
    out = render();
    EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(out.find("before"), std::string::npos);
    EXPECT_NE(out.find("after"), std::string::npos);
}

TEST_F(RendererFixture, NoticeFitsANarrowTerminal) {
    renderer.resize(2, 20);
    // The model is given the same two rows and 20 columns, so a notice that did not keep within
    // them would spoil the first cell of a row.
    std::string out = render();
    test::ModelTerminal term(2, 20, 1);
    term.feed(out);
    EXPECT_EQ(term.at(0, 0).glyph, "端");
    EXPECT_EQ(term.at(1, 0).glyph, "P");
    EXPECT_EQ(renderer.lastUsedRow(), 1);
}

TEST_F(RendererFixture, SynchronizedOutputWrapsFramesLongerThanOnePiece) {
    renderer.setSynchronized(true);
    render();
    EXPECT_EQ(render(), "");
    screen.putSingle(0, 0, 'Q', 0, false);
    EXPECT_EQ(render(), "Q\x1b[G") << "a short frame reaches the terminal whole";
    // Ten full rows are at least 800 bytes, too many for one piece. The frame is then put between
    // the codes that begin and end a synchronized update, so that a half-drawn state isn't shown.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < TextScreen::Cols; ++c) screen.putSingle(r, c, 'W', 0, false);
    std::string out = render();
    EXPECT_TRUE(out.starts_with("\x1b[?2026h")) << out;
    EXPECT_TRUE(out.ends_with("\x1b[?2026l")) << out;
}

TEST(RendererShiftJis, PassesTheCellBytesThrough) {
    GlyphEncoder glyphs("SHIFT_JIS");
    VtRenderer renderer(glyphs);
    TextScreen screen;
    screen.cursorVisible = false;
    renderer.render(ScreenView{screen});
    screen.putDouble(0, 0, 0x93, 0xFA, 0, false);
    screen.putSingle(0, 2, 0xB6, 0, false);
    // The cells hold Shift-JIS already, so their bytes go out unconverted; the katakana after the
    // kanji is placed at column 2 by "3G".
    EXPECT_EQ(renderer.render(ScreenView{screen}), "\x1b[G\x93\xFA\x1b[3G\xB6");
}

// Random screens, frame after frame, in terminals that draw ambiguous glyphs one cell wide
// and two, with the width measured or not, blinking all the while: what the terminal shows
// always equals the emulated screen.
class RendererRandomFrames : public RendererFixture, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(RendererRandomFrames, TerminalAlwaysShowsTheScreen) {
    // The model always draws with the given width, but the renderer is told of it in half of the
    // runs. In the others its output has to come out right without knowing.
    auto [ambiguous, measured] = GetParam();
    if (measured) renderer.setGlyphWidths(ambiguous, true);
    test::ModelTerminal term(25, 80, ambiguous);
    // A fixed seed makes a failing frame come up again on the next run.
    std::mt19937 rng(1234 + ambiguous);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* pairs[] = {"\x93\xFA", "\x96\x7B", "\x81\xA0", "\x81\xA1", "\x81\x9B",
                           "\x87\x40", "\x83\xBF", "\x84\x9F", "\x85\x40"};
    // Some of these have no glyph: two control bytes, a lead byte without its trail, and 0xFD.
    // They must show as spaces and reach the terminal as nothing else.
    const std::uint8_t singles[] = {'A', 'z', '7', ' ', 0xB6, 0xDF, 0x07, 0x1B, 0x81, 0xFD};
    std::size_t bytes = 0;
    for (int frame = 0; frame < 200; ++frame) {
        // Frames 0, 50, 100 and 150 change 600 cells at once, the others 1 to 12, so both long
        // frames and small differences are tried.
        int changes = frame % 50 == 0 ? 600 : 1 + pick(12);
        for (int i = 0; i < changes; ++i) {
            int r = pick(25), c = pick(80);
            auto colour = static_cast<std::uint8_t>(pick(3) == 0 ? 0 : 30 + pick(8));
            bool blink = pick(8) == 0;
            switch (pick(5)) {
            case 0:
            case 1: screen.putSingle(r, c, singles[pick(10)], colour, blink); break;
            case 2:
            case 3:
                // A pair needs the column to its right, so none starts in column 79. Random
                // columns also hit cells of earlier pairs, which tries out what becomes of the
                // other half.
                if (c < 79) {
                    const char* p = pairs[pick(9)];
                    screen.putDouble(r, c, static_cast<std::uint8_t>(p[0]), static_cast<std::uint8_t>(p[1]), colour,
                                     blink);
                }
                break;
            default: screen.at(r, c).box = static_cast<std::int8_t>(pick(3) == 0 ? -1 : pick(16)); break;
            }
        }
        if (pick(4) == 0) {
            pointerRow = pick(3) == 0 ? -1 : pick(25);
            pointerCol = pick(80);
        }
        screen.cursorVisible = pick(3) != 0;
        screen.cursorRow = pick(25);
        screen.cursorCol = pick(80);
        std::int64_t now = frame * 40'000;
        std::string out = render(now);
        bytes += out.size();
        term.feed(out);
        // Phases count from time 0, as in the renderer: even halves show the blinking glyphs, odd
        // ones hide them.
        bool hidden = now / VtRenderer::BlinkHalfMicros % 2 == 1;
        // A failed ASSERT leaves only the function it stands in, so without this wrapper the loop
        // would run on after the first bad frame.
        ASSERT_NO_FATAL_FAILURE(expectShows(term, 25, ambiguous, hidden)) << "frame " << frame;
    }
    EXPECT_GT(bytes, 0u);
}

// Four runs, from NarrowUnknown to WideMeasured. gtest wants these names unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AmbiguousWidth, RendererRandomFrames,
                         ::testing::Combine(::testing::Values(1, 2), ::testing::Bool()), [](const auto& info) {
                             return std::string(std::get<0>(info.param) == 1 ? "Narrow" : "Wide") +
                                    (std::get<1>(info.param) ? "Measured" : "Unknown");
                         });

}  // namespace
}  // namespace tvk::host

namespace tvk::host {
namespace {

// mlterm keeps an underscore's line under its cell until the cell below changes: where the
// renderer is told so, each cell under an underscore that goes is drawn with another glyph and
// then as it was, so the screen ends as it should; elsewhere nothing is added.
TEST_F(RendererFixture, CellsUnderUnderscoresThatGoAreTouched) {
    for (bool residue : {false, true}) {
        SCOPED_TRACE(residue ? "mlterm" : "others");
        VtRenderer r = fresh();
        r.setUnderscoreResidue(residue);
        r.setGlyphWidths(1, true);
        // Four underscores in columns 10 to 13, with blanks below the first two and a kanji below
        // the last two; a second pair at column 20 is there to be recoloured.
        for (int c = 10; c < 14; ++c) screen.putSingle(5, c, '_', 0, false);
        put(6, 12, "日");
        put(5, 20, "__");
        test::ModelTerminal term(25, 80, 1);
        term.feed(r.render(view()));
        put(5, 10, "本");  // a pick over two underscores, above a blank and half a kanji
        put(5, 12, "_a");  // one stays, one goes: only the one that goes counts
        screen.putSingle(5, 20, '_', 32, false);  // an underscore recoloured is still there
        std::string out = r.render(view());
        term.feed(out);
        // the cells under columns 10, 11 (blank) and 13 (the right half of 日): another glyph first
        EXPECT_EQ(std::count(out.begin(), out.end(), '.'), residue ? 2 : 0) << out;
        // Half a kanji can't be drawn alone, so 日 is written again as a whole although only its
        // right half lies under an underscore that went. Where no line is left behind it has not
        // changed and must not appear.
        EXPECT_EQ(out.find("日") != std::string::npos, residue) << out;
        EXPECT_EQ(out.find("\x1b[7;21H"), std::string::npos) << "nothing went at column 20";
        EXPECT_EQ(term.at(6, 10).glyph, " ");
        EXPECT_EQ(term.at(6, 12).glyph, "日");
        EXPECT_EQ(term.at(6, 13).glyph, "");
        EXPECT_EQ(term.at(5, 10).glyph, "本");
        EXPECT_EQ(term.at(5, 13).glyph, "a");
        // Touching a cell must leave the renderer's record equal to the screen, or the same cells
        // would be written again frame after frame.
        EXPECT_EQ(r.render(view()), "") << "and the next frame has nothing to add";
    }
}

}  // namespace
}  // namespace tvk::host

#pragma once
// The emulated screen drawn in VT sequences, for a real terminal and the Windows console: a
// shadow of what the terminal shows, and for each frame only the bytes that bring it up to date.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/core/terminal_colours.h"
#include "host/core/terminal_encoding.h"
#include "platform/display.h"
#include "platform/pc.h"

namespace tvk::host {

class VtRenderer {
public:
    static constexpr int MinRows = 24;  // row 24 of the emulated screen shows when there are 25
    static constexpr int MinCols = platform::ScreenCols;
    // Blinking cells show and hide their glyphs for this long each; made here because many
    // terminals ignore the blink attribute.
    static constexpr std::int64_t BlinkHalfMicros = platform::BlinkHalfMicros;

    explicit VtRenderer(GlyphEncoder& glyphs) : glyphs_(glyphs) {}

    // The terminal's size; a new size draws everything again (terminals reflow on resize).
    void resize(int rows, int cols);
    int columns() const { return cols_; }
    // Something else wrote to the terminal: start again from a cleared screen.
    void redrawWhole() { whole_ = true; }
    void setSynchronized(bool on) { sync_ = on; }
    // `depth`: how many colours the terminal has (terminfo's count, read by the host).
    void setColours(ColourMode mode, bool pc98, ColourDepth depth = ColourDepth::Full);
    // What the terminal was found to do: the cells it gives East Asian Ambiguous glyphs (0
    // unknown), and whether it gives wide ones (kanji, kana) two. Until both are known every
    // double-width glyph is placed with its own cursor move.
    void setGlyphWidths(int ambiguous, bool wideIsTwo);
    // mlterm draws an underscore's line below its cell and keeps those pixels when the cell
    // changes, until the cell below is drawn anew: each such cell below is then touched.
    void setUnderscoreResidue(bool on) { underscoreResidue_ = on; }

    // The bytes for this frame at this time on the steady clock; empty when the terminal
    // already shows it.
    std::string render(const platform::ScreenView& view, std::int64_t nowMicros = 0);
    // When the frame last rendered next looks different with nothing else changed (a blink);
    // nullopt when it never does.
    std::optional<std::int64_t> nextChangeMicros() const;

    // The last terminal row showing anything (0-based); -1 when all is blank, -2 when
    // nothing has been drawn yet.
    int lastUsedRow() const;

private:
    struct Shown {
        std::uint8_t ch = ' ';
        std::uint8_t trail = 0;  // the second byte when `part` is Lead
        platform::CellPart part = platform::CellPart::Single;
        std::uint8_t colour = 0;
        bool blink = false;
        std::int8_t box = -1;
        bool inverse = false;
        bool operator==(const Shown&) const = default;
    };
    using Grid = std::array<Shown, std::size_t{platform::TextScreen::Cols} * platform::TextScreen::Rows>;
    static const Shown Undrawn;  // equal to no cell the screen can hold

    using Row = std::array<Shown, std::size_t{platform::TextScreen::Cols}>;
    // The columns [first, last) of a row that may show otherwise than they do; `cells`: its
    // cells changed.
    struct Span {
        int first = 0, last = 0;
        bool cells = false;
    };
    using Spans = std::array<Span, platform::TextScreen::Rows>;

    bool sameAsLast(const platform::ScreenView& view, std::int64_t phase) const;
    void remember(const platform::ScreenView& view, std::int64_t phase, const Spans& spans);
    Spans spansToDraw(const platform::ScreenView& view, std::int64_t phase) const;
    void desired(const platform::ScreenView& view, bool blinkHidden, int r, const Span& span, Row& row) const;
    void notice(std::string& out);
    // A full frame draws each of its 2,000 cells: the cursor mostly is where the cell goes and
    // the attributes are the last cell's, so those checks stay apart from the work they skip.
    void draw(std::string& out, int row, int col, const Shown& s) {
        if (s.part == platform::CellPart::Lead) {
            drawPair(out, row, col, s);
            return;
        }
        moveTo(out, row, col);
        setAttributes(out, s);
        out += glyphs_.single(s.ch).bytes;
        curCol_ = col + 1 < platform::TextScreen::Cols ? col + 1 : -1;  // at the edge the terminal waits to wrap
    }
    void drawPair(std::string& out, int row, int col, const Shown& s);
    void moveTo(std::string& out, int row, int col, bool force = false) {
        if (force || row != curRow_ || col != curCol_) placeCursor(out, row, col);
    }
    void placeCursor(std::string& out, int row, int col);
    void setAttributes(std::string& out, const Shown& s) {
        SgrFor key{s.colour, s.box, s.inverse};
        if (setFor_ != key) changeAttributes(out, key);
    }
    void touch(std::string& out, int row, int col);

    GlyphEncoder& glyphs_;
    int rows_ = platform::TextScreen::Rows;
    int cols_ = platform::TextScreen::Cols;
    bool started_ = false;  // the first output pushes what the terminal showed into its history
    bool whole_ = true;
    bool noticeShown_ = false;
    int noticeRows_ = 0;
    bool sync_ = false;
    ColourMode colours_ = ColourMode::Terminal;
    ColourDepth depth_ = ColourDepth::Full;
    bool pc98_ = false;
    int ambiguousWidth_ = 0;
    bool wideIsTwo_ = false;
    bool underscoreResidue_ = false;
    Grid shown_{};
    Row want_;  // a row as it should show: only the span drawn fills it
    // The input of the last frame drawn, to tell an unchanged screen at a glance.
    platform::TextScreen lastScreen_;
    int lastPointerRow_ = -1, lastPointerCol_ = -1;
    bool lastValid_ = false;
    std::int64_t lastPhase_ = 0;  // blink half-periods since the clock's start
    bool blinking_ = false;  // the last frame has blinking cells
    std::array<bool, platform::TextScreen::Rows> rowBlinks_{};  // and in which rows
    // What the terminal is known to be at; -1 unknown.
    int curRow_ = -1, curCol_ = -1;
    std::string sgr_;  // the attributes last set; empty when unknown
    // The attribute sequences built so far, and which the cell last drawn used: neighbouring
    // cells mostly share theirs, a screen has a few, and building one per cell was most of a
    // full redraw's work.
    struct SgrFor {
        std::uint8_t colour = 0;
        std::int8_t box = -1;
        bool inverse = false;
        bool operator==(const SgrFor&) const = default;
    };
    void changeAttributes(std::string& out, const SgrFor& key);
    std::vector<std::pair<SgrFor, std::string>> sequences_;
    std::optional<SgrFor> memoFor_;
    std::size_t memo_ = 0;  // in sequences_
    std::optional<SgrFor> setFor_;  // the cells whose sequence sgr_ is; none when not known
    int cursorShown_ = -1;
};

// A UTF-8 text cut to at most `cols` terminal columns.
std::string fitColumns(std::string_view utf8, int cols);

}  // namespace tvk::host

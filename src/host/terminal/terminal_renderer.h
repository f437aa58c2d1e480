#pragma once
// The emulated screen drawn in a real terminal: a shadow of what the terminal shows, and
// for each frame only the bytes that bring it up to date.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/terminal/terminal_encoding.h"
#include "platform/pc.h"

namespace tvk::host {

class TerminalRenderer {
public:
    static constexpr int MinRows = 24;  // row 24 of the emulated screen shows when there are 25
    static constexpr int MinCols = 80;

    explicit TerminalRenderer(GlyphEncoder& glyphs) : glyphs_(glyphs) {}

    // The terminal's size; a new size draws everything again (terminals reflow on resize).
    void resize(int rows, int cols);
    // Something else wrote to the terminal: start again from a cleared screen.
    void redrawWhole() { whole_ = true; }
    void setSynchronized(bool on) { sync_ = on; }

    // The bytes for this frame; empty when the terminal already shows it.
    std::string render(const platform::ScreenView& view);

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
    using Grid = std::array<Shown, platform::TextScreen::Cols * platform::TextScreen::Rows>;

    bool sameAsLast(const platform::ScreenView& view) const;
    void remember(const platform::ScreenView& view);
    void desired(const platform::ScreenView& view, Grid& grid) const;
    void notice(std::string& out);
    void draw(std::string& out, int row, int col, const Shown& s);
    void moveTo(std::string& out, int row, int col, bool force = false);
    void setAttributes(std::string& out, const Shown& s);

    GlyphEncoder& glyphs_;
    int rows_ = platform::TextScreen::Rows;
    int cols_ = platform::TextScreen::Cols;
    bool started_ = false;  // the first output pushes what the terminal showed into its history
    bool whole_ = true;
    bool noticeShown_ = false;
    int noticeRows_ = 0;
    bool sync_ = false;
    Grid shown_{};
    // The input of the last frame drawn, to tell an unchanged screen at a glance.
    platform::TextScreen lastScreen_;
    int lastPointerRow_ = -1, lastPointerCol_ = -1;
    bool lastValid_ = false;
    // What the terminal is known to be at; -1 unknown.
    int curRow_ = -1, curCol_ = -1;
    std::string sgr_;  // the attributes last set; empty when unknown
    int cursorShown_ = -1;
};

// A UTF-8 text cut to at most `cols` terminal columns.
std::string fitColumns(std::string_view utf8, int cols);

}  // namespace tvk::host

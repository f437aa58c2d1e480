#include "host/core/vt_renderer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>
#include <vector>

#include "text/text_conversion.h"

namespace tvk::host {

namespace {

using platform::CellPart;
using platform::TextScreen;

std::string num(int n) { return std::to_string(n); }

// Cursor moves come several to a frame: their digits go straight into the frame.
void appendNum(std::string& out, int n) {
    char buf[12];
    auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
    out.append(buf, end);
}

// A frame this short reaches the terminal in one piece and cannot be seen half drawn; the two
// mode switches would be a fifth of a pick.
constexpr std::size_t SynchronizedFrom = 512;

}  // namespace

const VtRenderer::Shown VtRenderer::Undrawn{.colour = 0xFF};

std::string fitColumns(std::string_view s, int cols) {
    std::string out;
    int used = 0;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len = std::min(text::utf8SequenceLength(static_cast<unsigned char>(s[i])), s.size() - i);
        int w = alwaysWide(firstCodePoint(s.substr(i, len))) ? 2 : 1;
        if (used + w > cols) break;
        out += s.substr(i, len);
        used += w;
        i += len;
    }
    return out;
}

void VtRenderer::setColours(ColourMode mode, bool pc98, ColourDepth depth) {
    if (mode == colours_ && pc98 == pc98_ && depth == depth_) return;
    colours_ = mode;
    depth_ = depth;
    pc98_ = pc98;
    memoFor_.reset();
    setFor_.reset();
    whole_ = true;
}

void VtRenderer::setGlyphWidths(int ambiguous, bool wideIsTwo) {
    if (ambiguous == ambiguousWidth_ && wideIsTwo == wideIsTwo_) return;
    ambiguousWidth_ = ambiguous;
    wideIsTwo_ = wideIsTwo;
    whole_ = true;  // what is shown was drawn for the terminal as it was thought to be
}

std::optional<std::int64_t> VtRenderer::nextChangeMicros() const {
    if (!blinking_ || !lastValid_) return std::nullopt;
    return (lastPhase_ + 1) * BlinkHalfMicros;
}

void VtRenderer::resize(int rows, int cols) {
    if (rows <= 0 || cols <= 0) {  // a terminal that cannot tell is taken to fit
        rows = TextScreen::Rows;
        cols = TextScreen::Cols;
    }
    if (rows == rows_ && cols == cols_) return;
    rows_ = rows;
    cols_ = cols;
    whole_ = true;
    noticeShown_ = false;
}

int VtRenderer::lastUsedRow() const {
    if (!started_) return -2;
    if (noticeShown_) return noticeRows_ - 1;
    for (int r = TextScreen::Rows - 1; r >= 0; --r) {
        for (int c = 0; c < TextScreen::Cols; ++c) {
            const Shown& s = shown_[r * TextScreen::Cols + c];
            if (s != Shown{} && s != Undrawn) return r;
        }
    }
    return -1;
}

// Idle frames come sixty times a second: comparing the raw cells is far cheaper than the diff.
bool VtRenderer::sameAsLast(const platform::ScreenView& view, std::int64_t phase) const {
    static_assert(sizeof(platform::Cell) == 5, "cells are compared as bytes");
    const auto& s = view.screen;
    return lastValid_ && !whole_ && (!blinking_ || phase == lastPhase_) && view.pointerRow == lastPointerRow_ &&
           view.pointerCol == lastPointerCol_ && s.cursorRow == lastScreen_.cursorRow &&
           s.cursorCol == lastScreen_.cursorCol && s.cursorVisible == lastScreen_.cursorVisible &&
           std::memcmp(s.cells.data(), lastScreen_.cells.data(), sizeof s.cells) == 0;
}

// Only the rows drawn afresh can differ from what is kept.
void VtRenderer::remember(const platform::ScreenView& view, std::int64_t phase, const Rows& fresh) {
    const auto& s = view.screen;
    if (!lastValid_) {
        lastScreen_ = s;
    } else {
        for (int r = 0; r < TextScreen::Rows; ++r) {
            if (fresh[r]) std::copy_n(&s.at(r, 0), TextScreen::Cols, &lastScreen_.at(r, 0));
        }
        lastScreen_.cursorRow = s.cursorRow;
        lastScreen_.cursorCol = s.cursorCol;
        lastScreen_.cursorVisible = s.cursorVisible;
        lastScreen_.functionKeyLine = s.functionKeyLine;
    }
    lastPhase_ = phase;
    lastPointerRow_ = view.pointerRow;
    lastPointerCol_ = view.pointerCol;
    lastValid_ = true;
}

// A row the last frame drew from the same cells, with the pointer neither in it nor gone from
// it and no blink of its turned, stands on the terminal as it should: a pick redraws a few
// rows, not the whole screen's worth of cells.
VtRenderer::Rows VtRenderer::rowsToDraw(const platform::ScreenView& view, std::int64_t phase) const {
    Rows rows;
    rows.fill(true);
    if (!lastValid_ || whole_) return rows;
    constexpr std::size_t rowBytes = sizeof(platform::Cell) * TextScreen::Cols;
    for (int r = 0; r < TextScreen::Rows; ++r) {
        rows[r] = r == view.pointerRow || r == lastPointerRow_ || (rowBlinks_[r] && phase != lastPhase_) ||
                  std::memcmp(&view.screen.at(r, 0), &lastScreen_.at(r, 0), rowBytes) != 0;
    }
    return rows;
}

void VtRenderer::desired(const platform::ScreenView& view, bool blinkHidden, const Rows& rows, Grid& grid) {
    const auto& s = view.screen;
    auto attrs = [](const platform::Cell& c, Shown& d) {
        d.colour = c.colour;
        d.blink = c.blink;
        d.box = c.box;
    };
    for (int r = 0; r < TextScreen::Rows; ++r) {
        if (!rows[r]) continue;
        rowBlinks_[r] = false;
        for (int c = 0; c < TextScreen::Cols; ++c) {
            const auto& cell = s.at(r, c);
            Shown& d = grid[r * TextScreen::Cols + c];
            d = Shown{};
            attrs(cell, d);
            bool pointer = r == view.pointerRow && c == view.pointerCol;
            rowBlinks_[r] = rowBlinks_[r] || cell.blink;
            if (cell.blink && blinkHidden) {  // the glyph is away, its colours stay
                d.inverse = pointer;
                continue;
            }
            if (cell.part == CellPart::Lead && c + 1 < TextScreen::Cols && s.at(r, c + 1).part == CellPart::Trail) {
                d.ch = cell.ch;
                d.trail = s.at(r, c + 1).ch;
                d.part = CellPart::Lead;
                d.inverse = pointer || (r == view.pointerRow && c + 1 == view.pointerCol);
                Shown& t = grid[r * TextScreen::Cols + c + 1];
                t = d;  // the right half is drawn with the left
                t.part = CellPart::Trail;
                ++c;
                continue;
            }
            // a lone half of a pair and every control byte show as a space
            d.ch = cell.part == CellPart::Single && GlyphEncoder::printable(cell.ch) ? cell.ch : ' ';
            d.inverse = pointer;
        }
    }
}

void VtRenderer::placeCursor(std::string& out, int row, int col) {
    out += "\x1b[";
    if (row != curRow_) {
        appendNum(out, row + 1);
        if (col) out += ';';
    }
    if (col) appendNum(out, col + 1);
    out += row == curRow_ ? 'G' : 'H';
    curRow_ = row;
    curCol_ = col;
}

void VtRenderer::changeAttributes(std::string& out, const SgrFor& key) {
    if (memoFor_ != key) {
        memo_ = cellSgr(colours_, pc98_, key.colour, key.box, key.inverse, depth_);
        memoFor_ = key;
    }
    setFor_ = key;
    if (memo_ == sgr_) return;
    out += memo_;
    sgr_ = memo_;
}

void VtRenderer::drawPair(std::string& out, int row, int col, const Shown& s) {
    const Glyph& g = glyphs_.pair(s.ch, s.trail);
    int cells = g.width == 0 ? ambiguousWidth_ : wideIsTwo_ ? 2 : 0;
    if (cells == 0) {
        if (g.width == 0) {
            // Ambiguous, and this terminal not known: the right cell gets a space first, and
            // the glyph then covers it where the terminal draws it wide.
            moveTo(out, row, col + 1);
            setAttributes(out, s);
            out += ' ';
        }
        moveTo(out, row, col, true);  // the glyph at its own place, whatever width it takes
        setAttributes(out, s);
        out += g.bytes;
        curCol_ = -1;
        return;
    }
    moveTo(out, row, col);
    setAttributes(out, s);
    out += g.bytes;
    // Drawn in one cell: its padding in the same run, which terminals whose fonts draw it
    // wider let it spill into; a space drawn on its own later would cut it.
    if (cells == 1 && g.width == 0) out += ' ';
    curCol_ = col + 2 < TextScreen::Cols ? col + 2 : -1;
}

// The terminal repaints only cells that change: the cell is drawn with another glyph first.
void VtRenderer::touch(std::string& out, int row, int col) {
    int i = row * TextScreen::Cols + col;
    if (shown_[i].part == CellPart::Trail && col > 0) --i, --col;
    const Shown& s = shown_[i];
    if (s == Undrawn) return;
    Shown other = s;
    other.part = CellPart::Single;
    other.ch = s.part == CellPart::Single && s.ch == ' ' ? '.' : ' ';
    draw(out, row, col, other);
    if (s.part == CellPart::Lead) draw(out, row, col + 1, other);
    draw(out, row, col, s);
}

void VtRenderer::notice(std::string& out) {
    std::string size = "(" + num(cols_) + " x " + num(rows_) + ")";
    const std::string lines[] = {
        glyphs_.text(fitColumns("端末のウィンドウを 80 x 24 以上に広げてください。", cols_)),
        fitColumns("Please make the terminal window at least 80 x 24.", cols_),
        fitColumns(size, cols_),
    };
    out += "\x1b[0m\x1b[H\x1b[2J";
    noticeRows_ = 0;
    for (const auto& line : lines) {
        if (noticeRows_ >= rows_) break;
        out += "\x1b[" + num(noticeRows_ + 1) + "H" + line;
        ++noticeRows_;
    }
    out += "\x1b[?25l";
    cursorShown_ = 0;
    sgr_ = "\x1b[0m";
    setFor_.reset();
    curRow_ = curCol_ = -1;
    noticeShown_ = true;
    whole_ = true;  // the screen comes back whole when the window fits
}

std::string VtRenderer::render(const platform::ScreenView& view, std::int64_t now) {
    std::int64_t phase = now / BlinkHalfMicros;
    std::string out;
    if (!started_) {
        // Scroll what the terminal showed into its history rather than erase it.
        out += "\x1b[" + num(rows_ > 0 ? rows_ : 1) + "H" +
               std::string(static_cast<std::size_t>(std::max(rows_, 1)), '\n');
        started_ = true;
    }
    if (rows_ < MinRows || cols_ < MinCols) {
        if (!noticeShown_) notice(out);
    } else if (sameAsLast(view, phase)) {
        return out;
    } else {
        Rows fresh = rowsToDraw(view, phase);
        remember(view, phase, fresh);
        if (whole_) {
            out += "\x1b[0m\x1b[H\x1b[2J";
            // the terminal's background is not the DOS screen's: every cell is drawn anew
            shown_.fill(paintsBackground(colours_, depth_) ? Undrawn : Shown{});
            sgr_ = "\x1b[0m";
            setFor_.reset();
            curRow_ = curCol_ = 0;
            whole_ = false;
            noticeShown_ = false;
        }
        Grid want;
        desired(view, phase % 2 == 1, fresh, want);
        blinking_ = std::find(rowBlinks_.begin(), rowBlinks_.end(), true) != rowBlinks_.end();
        int rows = std::min(rows_, TextScreen::Rows);
        const auto& scr = view.screen;
        bool cursorWanted = scr.cursorVisible && scr.cursorRow >= 0 && scr.cursorRow < rows && scr.cursorCol >= 0 &&
                            scr.cursorCol < TextScreen::Cols;
        if (!cursorWanted && cursorShown_ != 0) {
            out += "\x1b[?25l";
            cursorShown_ = 0;
        }
        std::vector<std::pair<int, int>> below;  // cells under underscores that went away
        auto underscoreGoes = [&](int r, int c, int i) {
            const Shown& was = shown_[i];
            if (underscoreResidue_ && r + 1 < rows && was.part == CellPart::Single && was.ch == '_')
                below.emplace_back(r + 1, c);
        };
        for (int r = 0; r < rows; ++r) {
            if (!fresh[r]) continue;
            for (int c = 0; c < TextScreen::Cols; ++c) {
                int i = r * TextScreen::Cols + c;
                const Shown& d = want[i];
                if (d.part == CellPart::Lead) {
                    if (d != shown_[i] || want[i + 1] != shown_[i + 1]) {
                        underscoreGoes(r, c, i);
                        underscoreGoes(r, c + 1, i + 1);
                        draw(out, r, c, d);
                        shown_[i] = d;
                        shown_[i + 1] = want[i + 1];
                    }
                    ++c;
                } else if (d != shown_[i]) {
                    if (underscoreResidue_ && d.ch != '_') underscoreGoes(r, c, i);
                    draw(out, r, c, d);
                    shown_[i] = d;
                }
            }
        }
        for (std::size_t k = 0; k < below.size(); ++k) {
            if (k > 0 && below[k] == below[k - 1]) continue;
            touch(out, below[k].first, below[k].second);
        }
        if (cursorWanted) {
            moveTo(out, scr.cursorRow, scr.cursorCol);
            if (cursorShown_ != 1) {
                out += "\x1b[?25h";
                cursorShown_ = 1;
            }
        }
    }
    if (sync_ && out.size() >= SynchronizedFrom) out = "\x1b[?2026h" + out + "\x1b[?2026l";
    return out;
}

}  // namespace tvk::host

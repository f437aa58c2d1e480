#include "host/core/vt_renderer.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "text/text_conversion.h"

namespace tvk::host {

namespace {

using platform::CellPart;
using platform::TextScreen;

std::string num(int n) { return std::to_string(n); }

// The first and the last byte at which two runs of bytes differ, if they do; a word at a time,
// `n` being a whole number of words.
std::optional<std::pair<std::size_t, std::size_t>> differingBytes(const void* a, const void* b, std::size_t n) {
    auto word = [a, b](std::size_t i) {
        std::uint64_t x, y;
        std::memcpy(&x, static_cast<const char*>(a) + i, sizeof x);
        std::memcpy(&y, static_cast<const char*>(b) + i, sizeof y);
        return x ^ y;
    };
    constexpr bool little = std::endian::native == std::endian::little;
    std::size_t i = 0;
    std::uint64_t x = 0;
    for (; i < n && (x = word(i)) == 0; i += 8) {}
    if (i == n) return std::nullopt;
    std::size_t first = i + static_cast<std::size_t>(little ? std::countr_zero(x) : std::countl_zero(x)) / 8;
    std::size_t j = n - 8;
    for (; (x = word(j)) == 0; j -= 8) {}  // stops at the word `first` is in, at the latest
    std::size_t last = j + 7 - static_cast<std::size_t>(little ? std::countl_zero(x) : std::countr_zero(x)) / 8;
    return std::pair{first, last};
}

// A frame this short reaches the terminal in one piece and cannot be seen half drawn; the two
// mode switches would be a fifth of a pick.
constexpr std::size_t SynchronizedFrom = 512;

// More attribute sequences than a screen has start the list afresh.
constexpr std::size_t MaxSequences = 64;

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
    sequences_.clear();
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

// Only the rows with a span can differ from what is kept.
void VtRenderer::remember(const platform::ScreenView& view, std::int64_t phase, const Spans& spans) {
    const auto& s = view.screen;
    if (!lastValid_) {
        lastScreen_ = s;
    } else {
        for (int r = 0; r < TextScreen::Rows; ++r) {
            if (spans[r].cells) std::copy_n(&s.at(r, 0), TextScreen::Cols, &lastScreen_.at(r, 0));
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

// The terminal shows what the last frame drew: a cell can look otherwise only where its own
// cell, a neighbour it pairs with, the pointer on either or a blink's turn changed it. A pick
// redraws a few cells, not the whole screen's worth.
VtRenderer::Spans VtRenderer::spansToDraw(const platform::ScreenView& view, std::int64_t phase) const {
    Spans spans;
    constexpr int Cols = TextScreen::Cols;
    if (!lastValid_ || whole_) {
        spans.fill({0, Cols, true});
        return spans;
    }
    static_assert(sizeof(platform::Cell) * Cols % 8 == 0, "rows are compared a word at a time");
    const bool pointerMoved = view.pointerRow != lastPointerRow_ || view.pointerCol != lastPointerCol_;
    for (int r = 0; r < TextScreen::Rows; ++r) {
        Span& span = spans[r];
        if (rowBlinks_[r] && phase != lastPhase_) {
            span = {0, Cols, true};
            continue;
        }
        const platform::Cell* now = &view.screen.at(r, 0);
        const platform::Cell* was = &lastScreen_.at(r, 0);
        int first = Cols, last = -1;  // the columns changed, both ends in
        constexpr std::size_t rowBytes = sizeof(platform::Cell) * Cols;
        if (auto differ = differingBytes(now, was, rowBytes)) {
            auto [firstByte, lastByte] = *differ;
            span.cells = true;
            first = static_cast<int>(firstByte / sizeof(platform::Cell));
            last = static_cast<int>(lastByte / sizeof(platform::Cell));
        }
        auto include = [&first, &last](int col) {
            if (col < 0 || col >= Cols) return;
            first = std::min(first, col);
            last = std::max(last, col);
        };
        if (pointerMoved) {
            if (r == view.pointerRow) include(view.pointerCol);
            if (r == lastPointerRow_) include(lastPointerCol_);
        }
        if (last < 0) continue;
        // a cell pairs with the one on either side of it
        first = std::max(first - 1, 0);
        last = std::min(last + 2, Cols);
        // from the left half of a pair, which the right is drawn with
        if (first > 0 && now[first].part == CellPart::Trail && now[first - 1].part == CellPart::Lead) --first;
        span.first = first;
        span.last = last;
    }
    return spans;
}

// The cells of the span as the terminal should show them; a pair that starts at its last
// column fills the column after it too.
void VtRenderer::desired(const platform::ScreenView& view, bool blinkHidden, int r, const Span& span, Row& row) const {
    const auto& s = view.screen;
    const platform::Cell* cells = &s.at(r, 0);
    const bool pointerRow = r == view.pointerRow;
    for (int c = span.first; c < span.last; ++c) {
        const auto& cell = cells[c];
        Shown& d = row[c];
        d = Shown{};
        d.colour = cell.colour;
        d.blink = cell.blink;
        d.box = cell.box;
        bool pointer = pointerRow && c == view.pointerCol;
        if (cell.blink && blinkHidden) {  // the glyph is away, its colours stay
            d.inverse = pointer;
            continue;
        }
        if (cell.part == CellPart::Lead && c + 1 < TextScreen::Cols && cells[c + 1].part == CellPart::Trail) {
            d.ch = cell.ch;
            d.trail = cells[c + 1].ch;
            d.part = CellPart::Lead;
            d.inverse = pointer || (pointerRow && c + 1 == view.pointerCol);
            Shown& t = row[c + 1];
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

// Several to a frame: built whole, then added at once.
void VtRenderer::placeCursor(std::string& out, int row, int col) {
    char seq[16] = "\x1b[";
    char* end = seq + 2;
    if (row != curRow_) {
        end = std::to_chars(end, seq + sizeof seq, row + 1).ptr;
        if (col) *end++ = ';';
    }
    if (col) end = std::to_chars(end, seq + sizeof seq, col + 1).ptr;
    *end++ = row == curRow_ ? 'G' : 'H';
    out.append(seq, end);
    curRow_ = row;
    curCol_ = col;
}

void VtRenderer::changeAttributes(std::string& out, const SgrFor& key) {
    if (memoFor_ != key) {
        auto known =
            std::find_if(sequences_.begin(), sequences_.end(), [&key](const auto& e) { return e.first == key; });
        if (known == sequences_.end()) {
            if (sequences_.size() >= MaxSequences) sequences_.clear();
            sequences_.emplace_back(key, cellSgr(colours_, pc98_, key.colour, key.box, key.inverse, depth_));
            known = sequences_.end() - 1;
        }
        memo_ = static_cast<std::size_t>(known - sequences_.begin());
        memoFor_ = key;
    }
    setFor_ = key;
    const std::string& sequence = sequences_[memo_].second;
    if (sequence == sgr_) return;
    out += sequence;
    sgr_ = sequence;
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
        out.reserve(SynchronizedFrom);  // a pick's frame grows it no further
        Spans spans = spansToDraw(view, phase);
        remember(view, phase, spans);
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
        for (int r = 0; r < TextScreen::Rows; ++r) {
            const Span& span = spans[r];
            if (!span.cells) continue;
            // a row without a blink gets one only among the cells that changed
            const platform::Cell* cells = &view.screen.at(r, 0);
            auto from = rowBlinks_[r] ? cells : cells + span.first;
            auto to = rowBlinks_[r] ? cells + TextScreen::Cols : cells + span.last;
            rowBlinks_[r] = std::any_of(from, to, [](const auto& c) { return c.blink; });
        }
        blinking_ = std::find(rowBlinks_.begin(), rowBlinks_.end(), true) != rowBlinks_.end();
        const bool blinkHidden = phase % 2 == 1;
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
        Row& want = want_;
        for (int r = 0; r < rows; ++r) {
            const Span& span = spans[r];
            if (span.first == span.last) continue;
            desired(view, blinkHidden, r, span, want);
            for (int c = span.first; c < span.last; ++c) {
                int i = r * TextScreen::Cols + c;
                const Shown& d = want[c];
                if (d.part == CellPart::Lead) {
                    if (d != shown_[i] || want[c + 1] != shown_[i + 1]) {
                        underscoreGoes(r, c, i);
                        underscoreGoes(r, c + 1, i + 1);
                        draw(out, r, c, d);
                        shown_[i] = d;
                        shown_[i + 1] = want[c + 1];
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

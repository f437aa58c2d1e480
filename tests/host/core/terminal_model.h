/*
 * Turns a stream of output bytes into a grid of cells that a test can compare with what it
 * expected. feed splits the bytes into CSI sequences, line controls and glyphs; csi moves the
 * cursor or changes the attributes, and print stamps the current attributes on the cells it
 * writes. Grid, cursor, attributes and pending wrap carry over from one feed to the next, so a
 * renderer's frames must be fed in order and without gaps, each sequence and glyph whole within
 * one call.
 */
#pragma once
// A small terminal for renderer tests: cursor moves, SGR, erase, UTF-8 glyphs of one or two
// cells, the way xterm places them. East Asian Ambiguous glyphs take `ambiguousWidth` cells,
// so a test can play both kinds of terminal.
#include <string>
#include <string_view>
#include <vector>

#include "host/core/terminal_encoding.h"

namespace tvk::test {

struct ModelCell {
    std::string glyph = " ";  // "" for the right half of a wide glyph
    std::string sgr = "0/0/-";  // the attributes it was written with: fg/bg/inverse, 256-colour
                                // entries as 5:n
};

class ModelTerminal {
public:
    ModelTerminal(int rows, int cols, int ambiguousWidth)
        : rows_(rows), cols_(cols), ambiguous_(ambiguousWidth), cells_(rows * cols) {}

    void feed(std::string_view s) {
        for (std::size_t i = 0; i < s.size();) {
            auto b = static_cast<unsigned char>(s[i]);
            if (b == 0x1B && i + 1 < s.size() && s[i + 1] == '[') {
                std::size_t j = i + 2;
                while (j < s.size() && (static_cast<unsigned char>(s[j]) < 0x40 || s[j] > 0x7E)) ++j;
                csi(s.substr(i + 2, j - i - 2), s[j]);
                i = j + 1;
            } else if (b == '\r') {
                col_ = 0, pending_ = false, ++i;
            } else if (b == '\n') {
                lineFeed(), ++i;
            } else if (b < 0x20 || b == 0x7F) {
                ++controls, ++i;
            } else {
                // The lead byte alone gives the length: 日 starts with 0xE6, so three bytes are
                // taken.
                std::size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
                print(std::string(s.substr(i, len)));
                i += len;
            }
        }
    }

    const ModelCell& at(int r, int c) const { return cells_[r * cols_ + c]; }
    int cursorRow() const { return row_; }
    int cursorCol() const { return col_; }
    bool cursorVisible() const { return cursorVisible_; }
    int controls = 0;  // control bytes that reached the terminal as they were
    int blinks = 0;  // blink attributes set: the renderer makes blink itself

private:
    // On the bottom row the grid scrolls instead: the top row is dropped and resize appends a
    // blank one, so row_ stays. col_ is kept in both cases; only '\r' or a move resets it.
    void lineFeed() {
        pending_ = false;
        if (row_ + 1 < rows_) {
            ++row_;
            return;
        }
        cells_.erase(cells_.begin(), cells_.begin() + cols_);
        cells_.resize(rows_ * cols_);
    }

    void csi(std::string_view p, char final) {
        bool priv = !p.empty() && p[0] == '?';
        if (priv) p.remove_prefix(1);
        std::vector<int> args;
        // -1 marks an omitted parameter: "4;6" gives {4, 6}, an empty string gives {-1}.
        int v = -1;
        for (char c : p) {
            if (c == ';') args.push_back(v), v = -1;
            else if (c >= '0' && c <= '9') v = (v < 0 ? 0 : v * 10) + (c - '0');
            else if (c == ':') ++controls;  // not made by the renderer
        }
        args.push_back(v);
        // Zero counts as omitted as well, so a bare "H" goes to row 1, column 1, which is cell 0,
        // 0.
        auto arg = [&](std::size_t i, int d) { return i < args.size() && args[i] > 0 ? args[i] : d; };
        pending_ = false;
        if (priv) {
            if (args[0] == 25) cursorVisible_ = final == 'h';
        } else if (final == 'H' || final == 'f') {
            row_ = std::min(arg(0, 1), rows_) - 1;
            col_ = std::min(arg(1, 1), cols_) - 1;
        } else if (final == 'G') {
            col_ = std::min(arg(0, 1), cols_) - 1;
        } else if (final == 'J' && arg(0, 0) == 2) {
            // Erasing resets the attributes too, whatever background is current, so a coloured
            // background shows only where cells were written.
            for (auto& c : cells_) c = ModelCell{};
        } else if (final == 'm') {
            for (std::size_t i = 0; i < args.size(); ++i) {
                int a = args[i] < 0 ? 0 : args[i];
                if (a == 0) fg_ = bg_ = "0", inverse_ = false;
                else if (a == 5) ++blinks;
                else if (a == 7) inverse_ = true;
                else if (a >= 30 && a <= 37) fg_ = std::to_string(a);
                else if ((a >= 40 && a <= 47) || (a >= 100 && a <= 107)) bg_ = std::to_string(a);
                else if ((a == 38 || a == 48) && i + 2 < args.size() && args[i + 1] == 5) {
                    (a == 38 ? fg_ : bg_) = "5:" + std::to_string(args[i + 2]);
                    // Skips the 5 and the n of 38;5;n; otherwise the 5 would be counted as a
                    // blink.
                    i += 2;
                }
            }
        }
    }

    std::string sgr() const { return fg_ + "/" + bg_ + "/" + (inverse_ ? "i" : "-"); }

    // Overwriting either half of a wide glyph erases the other, as terminals do.
    void clearAround(int c) {
        // An empty glyph marks a right half. With a wide glyph in columns 4 and 5, writing column
        // 5 blanks 4, and writing column 4 blanks 5.
        ModelCell& cell = cells_[row_ * cols_ + c];
        if (cell.glyph.empty() && c > 0) cells_[row_ * cols_ + c - 1].glyph = " ";
        if (c + 1 < cols_ && cells_[row_ * cols_ + c + 1].glyph.empty()) cells_[row_ * cols_ + c + 1].glyph = " ";
    }

    void print(const std::string& g) {
        char32_t cp = host::firstCodePoint(g);
        bool narrow = cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F);
        int w = narrow ? 1 : host::alwaysWide(cp) ? 2 : ambiguous_;
        // A wide glyph never straddles two rows: at column 79 of 80, 79 + 2 > 80 moves it to the
        // next row.
        if (pending_ || col_ + w > cols_) {
            col_ = 0;
            lineFeed();
        }
        clearAround(col_);
        if (w == 2) clearAround(col_ + 1);
        cells_[row_ * cols_ + col_] = {g, sgr()};
        if (w == 2) cells_[row_ * cols_ + col_ + 1] = {"", sgr()};
        if (col_ + w >= cols_) {
            // A full row leaves the cursor on its last column, and only the next glyph wraps. A
            // cursor move in between clears pending_, so filling the bottom right cell does not
            // scroll.
            col_ = cols_ - 1;
            pending_ = true;
        } else {
            col_ += w;
        }
    }

    int rows_, cols_, ambiguous_;
    std::vector<ModelCell> cells_;
    int row_ = 0, col_ = 0;
    bool pending_ = false;
    bool cursorVisible_ = true;
    std::string fg_ = "0", bg_ = "0";
    bool inverse_ = false;
};

}  // namespace tvk::test

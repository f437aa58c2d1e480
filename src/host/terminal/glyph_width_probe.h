#pragma once
// How many cells this terminal gives an East Asian Ambiguous glyph (□ ■ ○ ① Greek, box
// drawing...) and a wide one (kanji, kana), measured once at start-up: one glyph of each is
// written on the cursor's line, each followed by a cursor-position query, and the line is
// erased again. The terminal's device-attributes reply, asked for after them, fences the
// answers: once it is in, a missing or odd answer leaves the widths unknown, the safe default.
#include <string>

#include "host/core/terminal_encoding.h"

namespace tvk::host {

class GlyphWidthProbe {
public:
    static constexpr int StartCol = 10;  // 0-based; clear of a prompt's first columns

    // The bytes that ask; empty, and nothing awaited, when the window is too narrow for them.
    std::string start(GlyphEncoder& glyphs, int cols);
    bool waiting() const { return reports_ >= 0; }
    // A cursor-position report (0-based), taken while waiting.
    void report(int row, int col);
    // Every answer that will come has come: the reports in hand decide.
    void close();

    int ambiguous() const { return ambiguous_; }  // 1 or 2; 0 unknown
    bool wideIsTwo() const { return wideIsTwo_; }

private:
    int reports_ = -1;  // -1 not waiting
    int row_ = 0, afterAmbiguous_ = 0;
    int ambiguous_ = 0;
    bool wideIsTwo_ = false;
};

}  // namespace tvk::host

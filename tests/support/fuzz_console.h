#pragma once
// One fuzz case of the DOS console: bytes written to a fresh screen, and the screen checked
// after every stretch: no half of a double-byte character alone, the cursor on the screen
// (or on the row below it, where output is dropped), attributes the console can set.
// Shared by the fuzz target and the test that replays its finds.
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/sjis_bytes.h"
#include "platform/text_screen.h"

namespace tvk::test {

inline std::string checkTextScreen(const platform::TextScreen& s) {
    using platform::CellPart;
    using platform::Console;
    using platform::TextScreen;
    if (s.cursorRow < 0 || s.cursorRow > TextScreen::Rows) return "cursor row outside 0..25";
    if (s.cursorCol < 0 || s.cursorCol >= TextScreen::Cols) return "cursor column outside 0..79";
    for (int r = 0; r < TextScreen::Rows; ++r) {
        for (int c = 0; c < TextScreen::Cols; ++c) {
            const auto& cell = s.at(r, c);
            auto where = [&] { return " at row " + std::to_string(r) + " column " + std::to_string(c); };
            if (cell.part == CellPart::Lead) {
                if (c + 1 >= TextScreen::Cols || s.at(r, c + 1).part != CellPart::Trail)
                    return "first half of a double-byte character without its second" + where();
                if (!platform::isSjisLeadByte(cell.ch)) return "a lead cell holds no lead byte" + where();
                const auto& trail = s.at(r, c + 1);
                if (trail.colour != cell.colour || trail.blink != cell.blink)
                    return "the halves of a double-byte character differ in attribute" + where();
            }
            if (cell.part == CellPart::Trail) {
                if (c == 0 || s.at(r, c - 1).part != CellPart::Lead)
                    return "second half of a double-byte character without its first" + where();
                if (!platform::canFollowSjisLead(cell.ch)) return "a trail cell holds no trail byte" + where();
            }
            if (cell.colour != 0 && (cell.colour < 30 || cell.colour > 37)) return "colour outside 0, 30..37" + where();
        }
    }
    return "";
}

// Empty when the screen stays sound, else what broke and after how many bytes.
inline std::string runConsoleCase(std::string_view bytes) {
    platform::TextScreen screen;
    platform::Console console(screen);
    int bells = 0;
    console.setBell([&] { ++bells; });
    constexpr std::size_t Stretch = 61;  // checks land inside sequences and characters too
    for (std::size_t at = 0; at < bytes.size(); at += Stretch) {
        console.write(bytes.substr(at, Stretch));
        std::string fault = checkTextScreen(screen);
        if (!fault.empty()) return fault + " after " + std::to_string(std::min(at + Stretch, bytes.size())) + " bytes";
    }
    return checkTextScreen(screen);
}

}  // namespace tvk::test

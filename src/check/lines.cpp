// The checks of single lines: their bytes, their lengths and the limits of the line store.
#include <algorithm>
#include <map>

#include "check/passes.h"
#include "machine/sjis.h"
#include "platform/sjis_bytes.h"
#include "screen/drill_state.h"
#include "screen/screen_layout.h"

namespace tvk::check {

namespace {
constexpr int MaxRecordLength = 255;
constexpr int InstructionBytes = 79;
using screen::HeaderColumn;
using screen::HeaderRoom;
using screen::PanelColumn;
// Rows and columns in messages count from 1, as the guide counts them.
constexpr int WrapRoom = screen::ScreenColumns - HeaderColumn;

// Takes off one newline at most. Without this the line end would be reported as a control
// character and would add a column to the widths; a carriage return before it stays and is
// reported.
std::string_view withoutNewline(std::string_view s) { return s.ends_with('\n') ? s.substr(0, s.size() - 1) : s; }

// The 1-based character of a header text that the panel covers first: a double-byte
// character that reaches the panel's first column goes with it.
int firstCoveredCharacter(std::string_view text) {
    int column = HeaderColumn, character = 1;
    for (std::size_t i = 0; i < text.size(); ++i, ++character) {
        bool wide = platform::isSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
        column += wide ? 2 : 1;
        if (column > PanelColumn) return character;
        if (wide) ++i;
    }
    return character;
}

// A title or /T text wider than the room before the status panel, which covers the rest;
// what runs past the right edge wraps onto the next row.
void addHeaderTooWide(int line, std::string_view text, bool title, Findings& findings) {
    auto width = static_cast<int>(text.size());  // a Shift-JIS byte takes a column
    if (width <= HeaderRoom) return;
    int covered = firstCoveredCharacter(text);
    bool wraps = width > WrapRoom;
    std::string japanese =
        format("%sが%d桁で、%d桁目から書くと%d文字目から先が右上の欄（%d桁目から）に隠れ",
               title ? "タイトル行" : "/Tの指示文", width, HeaderColumn + 1, covered, PanelColumn + 1);
    japanese += !wraps ? "る" : title ? "、右端を超えた分は2行目に折り返される" : "、右端を超えた分は4行目の凡例に入る";
    japanese += format("：%d桁までにする", HeaderRoom);
    std::string english = format(
        "%s is %d columns wide: written from column %d, it runs under the status panel at "
        "column %d from its character %d on",
        title ? "the title" : "the /T text", width, HeaderColumn + 1, PanelColumn + 1, covered);
    if (wraps)
        english += title ? ", and past the right edge it wraps onto row 2"
                         : ", and past the right edge it runs into the key legend on row 4";
    english += format("; keep it to %d columns", HeaderRoom);
    findings.add(line, japanese, english);
}

// The 1-based byte of the first character that Shift-JIS does not have, or of the first control
// character, 0 when there is none. The console would act on a control byte or show it otherwise.
void findBadBytes(std::string_view text, int& invalidAt, int& controlAt) {
    invalidAt = controlAt = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        int at = static_cast<int>(i) + 1;
        // Control bytes are tested before lead bytes, so one that stands where a second byte
        // belongs is still reported as a control character: the lead before it is marked invalid
        // and the loop goes on with this byte.
        if (b < 0x20 || b == 0x7F) {
            if (!controlAt) controlAt = at;
        } else if (platform::isSjisLeadByte(b)) {
            // A whole pair is stepped over, or its second byte would be judged as a character of
            // its own. After a lead without a fitting second byte the loop moves on by one byte.
            if (i + 1 < text.size() && platform::canFollowSjisLead(static_cast<unsigned char>(text[i + 1]))) {
                ++i;
            } else if (!invalidAt) {
                invalidAt = at;
            }
        } else if (b >= 0x80 && !(b >= 0xA1 && b <= 0xDF) && !invalidAt) {
            // Bytes from 0xA1 to 0xDF are half-width katakana, whole characters of one byte, and
            // so pass.
            invalidAt = at;
        }
    }
}

// One line of the file put together again from the pieces it was read in; more than one piece
// means it was too long for a single read.
struct FileLine {
    std::string text;
    int pieces = 0;
};
}  // namespace

// Looks at the first two bytes alone, so "/Next" is dropped just as "/N5" is.
bool isDroppedLine(std::string_view text) {
    return text.starts_with("//") || text.starts_with("/N") || text.starts_with("/n") || text.starts_with("/T") ||
           text.starts_with("/t");
}

std::vector<PieceRole> lineRoles(const std::vector<ProblemLine>& pieces, int delimiter) {
    std::vector<PieceRole> roles;
    for (const auto& piece : pieces) {
        // The first piece of a line decides its role. This relies on the pieces of one line
        // standing next to each other in the list.
        if (!roles.empty() && roles.back().lineNumber == piece.lineNumber) continue;
        bool choice = static_cast<unsigned char>(piece.text[0]) == delimiter;
        roles.push_back({piece.lineNumber, !isDroppedLine(piece.text), choice});
    }
    return roles;
}

int checkLines(const std::vector<ProblemLine>& pieces, Findings& findings) {
    std::map<int, FileLine> lines;
    int used = 0;
    int overflowLine = 0;
    for (const auto& piece : pieces) {
        FileLine& line = lines[piece.lineNumber];
        line.text += piece.text;
        ++line.pieces;

        auto n = static_cast<int>(piece.text.size());
        bool kept = !isDroppedLine(piece.text);
        if (kept && n + 2 > MaxRecordLength) addLoadFault({LoadFaultKind::LineTooLong, piece.lineNumber}, findings);
        // The loader tests the room before it tells kept lines from dropped ones.
        if (used + n + 2 > screen::LineStoreSize) {
            if (!overflowLine)
                findings.add(piece.lineNumber, "テキストファイルが大きすぎます：ファイルを2つに分ける",
                             "the kept lines pass the 20000 bytes of the line store; split the file in two");
            if (!overflowLine) overflowLine = piece.lineNumber;
        } else if (kept) {
            used += n + 2;
        }
    }

    for (const auto& [number, line] : lines) {
        int invalidAt, controlAt;
        findBadBytes(withoutNewline(line.text), invalidAt, controlAt);
        if (invalidAt)
            findings.add(number, format("シフトJISとして正しくない文字（%dバイト目）", invalidAt),
                         format("text that is not valid Shift-JIS, at byte %d", invalidAt));
        if (controlAt)
            findings.add(number, format("制御文字がある（%dバイト目）", controlAt),
                         format("a control character such as a tab, at byte %d: the screen does not show it as written",
                                controlAt));

        if (isDroppedLine(line.text) && line.pieces > 1)
            findings.add(number, "注釈か指示の行が長すぎ、256バイト目から先が別の行として読まれる",
                         "a comment or directive line over 254 bytes: its rest is read as a line of its own");
        if (line.text.starts_with("/T") || line.text.starts_with("/t")) {
            auto rest = static_cast<int>(withoutNewline(line.text).size()) - 2;
            if (rest > InstructionBytes)
                findings.add(number, format("/Tの指示文が79バイトを超える（%dバイト）：79バイトまでにする", rest),
                             format("a /T text over 79 bytes: %d; the drill cuts it: keep it to 79", rest));
            std::string_view text = withoutNewline(line.text).substr(2);
            addHeaderTooWide(number, text.substr(0, machine::sjisFit(text, InstructionBytes).size()), false, findings);
        }
    }

    auto title = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return !isDroppedLine(l.second.text); });
    if (title != lines.end()) addHeaderTooWide(title->first, withoutNewline(title->second.text), true, findings);
    return overflowLine;
}

}  // namespace tvk::check

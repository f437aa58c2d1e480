// The checks of single lines: their bytes, their lengths and the limits of the line store.
#include <algorithm>
#include <map>

#include "check/passes.h"
#include "platform/sjis_bytes.h"
#include "screen/drill_state.h"
#include "screen/screen_layout.h"

namespace tvk::check {

namespace {
// The test adds 2 to the piece's bytes before it compares, so a kept piece of 253 bytes passes and
// one of 254 is reported.
constexpr int MaxRecordLength = 255;
constexpr int InstructionBytes = 79;
using screen::HeaderColumn;
using screen::LegendRow;
using screen::TitleRow;
// The columns from the header's column to the right edge; rows and columns in messages count
// from 1, as the guide counts them.
constexpr int HeaderRoom = screen::ScreenColumns - HeaderColumn;

// Takes off one newline at most. Without this the line end would be reported as a control
// character and would add a column to the widths; a carriage return before it stays and is
// reported.
std::string_view withoutNewline(std::string_view s) { return s.ends_with('\n') ? s.substr(0, s.size() - 1) : s; }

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

// The limits of the loader are tested piece by piece, the text itself on the joined lines, so that
// byte positions and widths count from the start of the line in the file.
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
            // Reported once, at the first piece without room; later pieces would only repeat it.
            if (!overflowLine)
                findings.add(piece.lineNumber, "テキストファイルが大きすぎます",
                             "the kept lines pass the 20000 bytes of the line store");
            if (!overflowLine) overflowLine = piece.lineNumber;
        } else if (kept) {
            // Dropped lines need room for the moment of the test but take none. A kept piece of 10
            // bytes takes 12.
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
                findings.add(number, format("/Tの指示文が79バイトを超える（%dバイト）", rest),
                             format("a /T text over 79 bytes: %d; the drill cuts it", rest));
            // What the drill cuts never reaches the screen, so the width is judged on the part
            // that is left: a text of 90 bytes is reported as too long and then measured as 79
            // columns.
            int shown = std::min(rest, InstructionBytes);
            if (shown > HeaderRoom)
                findings.add(
                    number,
                    format("/Tの指示文が%d桁で、%d桁目からでは画面の右端を超え、%d行目の凡例に入る（%d桁まで）", shown,
                           HeaderColumn + 1, LegendRow + 1, HeaderRoom),
                    format("the /T text is %d columns wide: from column %d it runs past the right edge "
                           "into the key legend on row %d; %d columns fit",
                           shown, HeaderColumn + 1, LegendRow + 1, HeaderRoom));
        }
    }

    // Shift-JIS takes a column a byte, so the title's bytes are its columns.
    auto title = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return !isDroppedLine(l.second.text); });
    // The title is the first kept line, wherever the comments and directives before it end. A file
    // of dropped lines alone has none.
    if (title != lines.end()) {
        auto width = static_cast<int>(withoutNewline(title->second.text).size());
        if (width > HeaderRoom)
            findings.add(title->first,
                         format("タイトル行が%d桁で、%d桁目からでは画面の右端を超え、%d行目に折り返される（%d桁まで）",
                                width, HeaderColumn + 1, TitleRow + 2, HeaderRoom),
                         format("the title is %d columns wide: from column %d it runs past the right edge and "
                                "wraps onto row %d; %d columns fit",
                                width, HeaderColumn + 1, TitleRow + 2, HeaderRoom));
    }
    return overflowLine;
}

}  // namespace tvk::check

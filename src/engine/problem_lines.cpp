#include "engine/problem_lines.h"

#include <algorithm>

#include "platform/unfilled_room.h"
#include "text/text_conversion.h"

namespace tvk::engine {

namespace {
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LeMark = "\xFF\xFE";
constexpr std::string_view Utf16BeMark = "\xFE\xFF";
// The length is given because the mark holds NULs: built from the bare literal, the view would end
// at the first one.
constexpr std::string_view Utf32LeMark = std::string_view("\xFF\xFE\0\0", 4);
constexpr std::string_view Utf32BeMark = std::string_view("\0\0\xFE\xFF", 4);

int lineOf(std::string_view text, std::size_t at) {
    return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1;
}

// Every line end a LF: CRs before a LF are the DOS line end (a text-mode reader drops them),
// and a CR with no LF after it ends a line of its own, as old Mac editors write them.
std::string lineEnds(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t cr = std::min(bytes.find('\r', i), bytes.size());
        text.append(bytes.substr(i, cr - i));  // a line at a time
        if (cr == bytes.size()) break;
        std::size_t end = std::min(bytes.find_first_not_of('\r', cr), bytes.size());
        if (end < bytes.size() && bytes[end] == '\n') {
            text += '\n';
            i = end + 1;
        } else {
            text.append(end - cr, '\n');
            i = end;
        }
    }
    return text;
}

// Nothing after the DOS end-of-file mark; where it cuts text off, endMark says so.
std::string textMode(std::string_view bytes, EndMark* endMark) {
    std::size_t mark = bytes.find('\x1A');
    std::string text = lineEnds(bytes.substr(0, mark));
    if (endMark && mark != std::string_view::npos) {
        std::string rest = lineEnds(bytes.substr(mark + 1));
        int unread = 0;
        for (std::size_t from = 0; from < rest.size();) {
            std::size_t end = std::min(rest.find('\n', from), rest.size());
            std::string_view line = std::string_view(rest).substr(from, end - from);
            if (line.find_first_not_of(" \t\x1A") != std::string_view::npos) ++unread;
            from = end + 1;
        }
        if (unread > 0) *endMark = {lineOf(text, text.size()), unread};
    }
    return text;
}

// The bytes a file holds up to the limit and one more, so a larger file shows itself as one.
// The room is taken first (where memory runs out, this is what fails), and left unfilled.
bool readLimited(machine::DosFile& file, std::string& bytes, LoadFault& fault) {
    auto room = platform::unfilledRoom(ProblemFileLimit + 1);
    bytes.assign(room.get(), machine::fileRead(room.get(), ProblemFileLimit + 1, file));
    if (machine::fileError(file)) {
        fault = {LoadFaultKind::Unreadable, 0};
        return false;
    }
    if (bytes.size() > ProblemFileLimit) {
        fault = {LoadFaultKind::TooLarge, 0};
        return false;
    }
    return true;
}
}  // namespace

bool decodeProblemText(std::string_view bytes, std::string& sjis, EncodingGuess& found, LoadFault& fault,
                       EndMark* endMark) {
    if (endMark) *endMark = {};
    found = EncodingGuess{};
    found.encoding = TextEncoding::None;
    if (bytes.starts_with(Utf32LeMark) || bytes.starts_with(Utf32BeMark)) {
        fault = {LoadFaultKind::Utf32, 0};
        return false;
    }
    std::string text;
    bool utf16Le = bytes.starts_with(Utf16LeMark), utf16Be = bytes.starts_with(Utf16BeMark);
    if (utf16Le || utf16Be) {
        // Decoded before the text-mode rules: a 0x1A or 0x0D byte may be half of a character.
        text::Converted c = text::convertText(
            bytes.substr(2), utf16Le ? text::Encoding::Utf16Le : text::Encoding::Utf16Be, text::Encoding::Utf8);
        if (!c.ok) {
            std::string before = textMode(c.text, nullptr);
            fault = {LoadFaultKind::BadUtf16, lineOf(before, before.size())};
            return false;
        }
        text = textMode(c.text, endMark);
        found.encoding = TextEncoding::Utf8;
    } else if (bytes.starts_with(Utf8Mark)) {
        text = textMode(bytes.substr(Utf8Mark.size()), endMark);
        found.encoding = TextEncoding::Utf8;
    } else {
        text = textMode(bytes, endMark);
    }

    if (std::size_t nul = text.find('\0'); nul != std::string::npos) {
        bool utf16 = found.encoding == TextEncoding::None && looksLikeBomlessUtf16(bytes);
        fault = {utf16 ? LoadFaultKind::Utf16NoBom : LoadFaultKind::NulByte, utf16 ? 0 : lineOf(text, nul)};
        return false;
    }
    if (found.encoding == TextEncoding::None) {
        found = guessEncoding(text);
        if (found.encoding == TextEncoding::None) {
            // A file whose lines read in one encoding up to one that does not names that line.
            fault = {found.changes ? LoadFaultKind::MixedEncoding : LoadFaultKind::NoEncoding,
                     lineOf(text, found.badAt), static_cast<unsigned char>(text[found.badAt]), found.heldBy};
            return false;
        }
    }
    if (found.encoding == TextEncoding::ShiftJis) {
        sjis = std::move(text);
        return true;
    }
    text::Encoding from = found.encoding == TextEncoding::Utf8 ? text::Encoding::Utf8 : text::Encoding::EucJpMs;
    text::Converted c = text::convertText(text, from, text::Encoding::Cp932);
    if (!c.ok) {
        fault = {LoadFaultKind::NoShiftJis, lineOf(text, c.failedAt)};
        std::string_view all(text);
        fault.character = text::decodeFirst(all.substr(c.failedAt), from).point;
        std::size_t i = all.rfind('\n', c.failedAt == 0 ? 0 : c.failedAt - 1);
        i = i == std::string_view::npos || i >= c.failedAt ? 0 : i + 1;
        for (fault.characterAt = 1; i < c.failedAt; ++fault.characterAt)
            i += text::decodeFirst(all.substr(i), from).length;
        return false;
    }
    sjis = std::move(c.text);
    return true;
}

bool readProblemLines(machine::DosFile& file, const PieceSink& take, LoadFault& fault, EncodingGuess* found,
                      EndMark* endMark) {
    std::string bytes, text;
    EncodingGuess guess;
    bool decoded = readLimited(file, bytes, fault) && decodeProblemText(bytes, text, guess, fault, endMark);
    if (found) *found = std::move(guess);
    if (!decoded) return false;
    bytes.clear();
    bytes.shrink_to_fit();

    std::string_view rest = text;
    for (int lineNumber = 1; !rest.empty(); ++lineNumber) {
        std::size_t end = std::min(rest.find('\n'), rest.size() - 1) + 1;
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end);
        for (std::size_t at = 0; at < line.size(); at += ProblemReadSize)
            if (!take({std::string(line.substr(at, ProblemReadSize)), lineNumber})) return true;
    }
    return true;
}

bool readProblemLines(machine::DosFile& file, std::vector<ProblemLine>& pieces, LoadFault& fault, EncodingGuess* found,
                      EndMark* endMark) {
    pieces.clear();
    return readProblemLines(
        file,
        [&](const ProblemLine& piece) {
            pieces.push_back(piece);
            return true;
        },
        fault, found, endMark);
}

}  // namespace tvk::engine

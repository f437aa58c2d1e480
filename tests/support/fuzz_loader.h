#pragma once
// One fuzz case of the problem-file loader: the bytes as a .TK file, loaded, and the store
// it built checked against what its readers rely on. Shared by the fuzz target and by the
// test that replays the inputs it found.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/blank_list.h"
#include "engine/problem_file.h"
#include "engine/problem_lines.h"
#include "engine/start_up.h"
#include "machine/dos_services.h"
#include "machine/sjis.h"
#include "screen/drill_state.h"
#include "support/emulated_pc.h"
#include "text/text_conversion.h"

namespace tvk::test {

// A first line "//delimiter X" (a comment to the loader) makes X the delimiter, so that a
// corpus file can carry the option the command line would give.
inline constexpr std::string_view FuzzDelimiterPrefix = "//delimiter ";

namespace fuzz_loader_detail {

inline bool isLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The file as the loader reads it: nothing after 0x1A, CRs before a LF dropped, every other
// CR a line end.
inline std::string textModeView(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\x1A'));
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r') {
            out += bytes[i];
            continue;
        }
        std::size_t end = i;
        while (end < bytes.size() && bytes[end] == '\r') ++end;
        if (end == bytes.size() || bytes[end] != '\n') out.append(end - i, '\n');
        i = end - 1;
    }
    return out;
}

// Whole lines with their newlines: the model of what the loader stores is cut from these.
inline std::vector<std::string> wholeLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t nl = text.find('\n', at);
        std::size_t end = nl == std::string::npos ? text.size() : nl + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

inline bool dropped(const std::string& piece) {
    return piece.starts_with("//") || piece.starts_with("/N") || piece.starts_with("/n") || piece.starts_with("/T") ||
           piece.starts_with("/t");
}

// The store, the count and the fault of a load, to compare two loads by.
struct LoadResult {
    int count;
    std::vector<unsigned char> store;
    engine::LoadFaultKind fault;
    int faultLine;
    bool operator==(const LoadResult&) const = default;
};

inline LoadResult lastLoad(int count) {
    auto end = screen::storeCursor ? screen::storeCursor : screen::LineStore.data();
    return {count, std::vector<unsigned char>(screen::LineStore.data(), end), engine::loadFault.kind,
            engine::loadFault.lineNumber};
}

inline LoadResult load(const std::filesystem::path& dir, std::string_view bytes, int delimiter) {
    screen::resetDrillState();
    engine::resetStartUp();
    engine::resetProblemFile();
    screen::delimiterChar = static_cast<std::int16_t>(delimiter);
    std::ofstream(dir / "P.TK", std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    engine::problemFile = machine::fileOpen("P.TK", "rb");
    return lastLoad(engine::loadProblemFile());
}

// A text the loader took as UTF-8 loads the same saved as UTF-16 with its mark.
inline std::string sameAsUtf16(const std::filesystem::path& dir, std::string_view bytes, int delimiter,
                               const LoadResult& first) {
    std::string text;
    engine::EncodingGuess found;
    engine::LoadFault fault;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return "";
    if (!engine::decodeProblemText(bytes, text, found, fault) || found.encoding != engine::TextEncoding::Utf8)
        return "";
    std::string_view body = bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
    text::Converted utf16 = text::convertText(textModeView(body), text::Encoding::Utf8, text::Encoding::Utf16Le);
    if (!utf16.ok) return "";
    if (load(dir, "\xFF\xFE" + utf16.text, delimiter) != first) return "the same text as UTF-16 loads otherwise";
    return "";
}

}  // namespace fuzz_loader_detail

// Empty when every invariant holds, else what broke.
// `loaded` receives the question count of a load that passed.
inline std::string runLoaderCase(EmulatedPc& emu, const std::filesystem::path& dir, std::string_view bytes,
                                 int* loaded = nullptr) {
    using namespace fuzz_loader_detail;
    using screen::LineStore;
    using screen::LineStoreSize;
    using screen::storeCursor;

    screen::resetDrillState();
    engine::resetStartUp();
    engine::resetProblemFile();
    emu.pc->console().reset();
    emu.pc->screen().clear();
    if (bytes.starts_with(FuzzDelimiterPrefix) && bytes.size() > FuzzDelimiterPrefix.size())
        screen::delimiterChar = static_cast<unsigned char>(bytes[FuzzDelimiterPrefix.size()]);
    const auto delimiter = static_cast<unsigned char>(screen::delimiterChar);

    std::ofstream(dir / "P.TK", std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    engine::problemFile = machine::fileOpen("P.TK", "rb");
    if (!engine::problemFile) return "the problem file did not open";
    int count = engine::loadProblemFile();
    if (engine::problemFile) return "the loader left the problem file open";
    const LoadResult loadedFirst = lastLoad(count);
    if (count < 0) return "negative question count";

    const std::size_t instructionLength = strnlen(screen::instructionText, sizeof screen::instructionText);
    if (instructionLength == sizeof screen::instructionText) return "instruction text without its NUL";
    for (std::size_t i = 0; i < instructionLength;) {
        if (!isLead(static_cast<unsigned char>(screen::instructionText[i]))) {
            ++i;
        } else if (i + 1 < instructionLength) {
            i += 2;
        } else {
            return "instruction text ends in half a character";
        }
    }
    if (count == 0) return sameAsUtf16(dir, bytes, delimiter, loadedFirst);

    // The records chain from the first byte and end where storeCursor stands.
    if (LineStore.size() != static_cast<std::size_t>(LineStoreSize)) return "line store of the wrong size";
    unsigned char* const begin = LineStore.data();
    unsigned char* const end = begin + LineStore.size();
    if (storeCursor < begin || storeCursor > end) return "storeCursor outside the store after the load";
    std::vector<unsigned char*> records;
    for (unsigned char* p = begin; p < storeCursor;) {
        int length = *p;
        if (length < 3) return "record shorter than one byte of text";
        if (p + length > storeCursor) return "record runs past the last one";
        if (p[length - 1] != '\0') return "record without its NUL terminator";
        if (std::strlen(screen::recordText(p)) + 2 != static_cast<std::size_t>(length))
            return "record length disagrees with its text";
        records.push_back(p);
        p += length;
    }
    std::size_t keptRoles = 0;
    for (const auto& role : engine::pieceRoles) keptRoles += role.kept ? 1 : 0;
    if (keptRoles != records.size()) return "kept pieces and stored records disagree in number";

    // A Shift-JIS file (no conversion) is stored piece for piece as read.
    std::string text = textModeView(bytes);
    std::vector<std::string> lines = wholeLines(text);
    bool marked = bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    if (!marked && engine::guessEncoding(text).encoding == engine::TextEncoding::ShiftJis) {
        std::vector<std::string> kept;
        int groups = 0;
        bool inGroup = false;
        for (const auto& line : lines) {
            for (std::size_t at = 0; at < line.size(); at += engine::ProblemReadSize) {
                std::string piece = line.substr(at, engine::ProblemReadSize);
                bool choice = static_cast<unsigned char>(piece[0]) == delimiter;
                if (choice && !inGroup) ++groups;
                inGroup = choice;
                if (!dropped(piece)) kept.push_back(piece);
            }
        }
        if (groups != count) return "question count differs from the groups of choice lines";
        if (kept.size() != records.size()) return "stored records differ from the file's kept lines";
        for (std::size_t i = 0; i < kept.size(); ++i)
            if (kept[i] != screen::recordText(records[i])) return "a stored record differs from its file line";
    }

    // Every question as the drill loop walks it: text lines, choice lines, one answer line,
    // all inside the records, each question starting where the one before ended.
    auto isChoice = [&](const unsigned char* p) { return p[1] == delimiter; };
    if (records.size() < 3) return "questions counted without title, label and a text line";
    unsigned char* const used = records.back() + *records.back();
    unsigned char* expectedStart = records[2];
    for (int n = 1; n <= count; ++n) {
        // Each seek walks from the first record; a sample of them keeps big files fast.
        unsigned char* p = expectedStart;
        if (n <= 16 || n > count - 16 || n % 29 == 0) {
            engine::seekQuestion(n);
            if (storeCursor != expectedStart)
                return "question " + std::to_string(n) + " does not start after the one before";
        }
        if (p < records[2] || p >= used) return "question " + std::to_string(n) + " starts outside the records";
        if (isChoice(p)) return "question " + std::to_string(n) + " starts on a choice line";
        engine::BlankList blanks;
        std::vector<int> lineLengths;
        int lineIndex = 0;
        while (!isChoice(p)) {
            lineLengths.push_back(*p - 2);
            engine::findBlanks(screen::recordText(p), *p - 2, lineIndex++, blanks);
            p = screen::nextRecord(p);
            if (p >= used) return "question " + std::to_string(n) + " has no choice line inside the store";
        }
        unsigned char* firstChoice = p;
        while (isChoice(p)) {
            p = screen::nextRecord(p);
            if (p >= used) return "question " + std::to_string(n) + " has no answer line inside the store";
        }
        storeCursor = firstChoice;
        for (std::size_t b = 0; b < blanks.size(); b += 2) {
            if (blanks[b] < 0 || blanks[b] >= lineIndex) return "blank on a line the question does not have";
            if (blanks[b + 1] < 0 || blanks[b + 1] >= lineLengths[static_cast<std::size_t>(blanks[b])])
                return "blank outside its line";
        }
        for (int k = -1; k <= 2 * static_cast<int>(blanks.size() / 2) + 2; ++k) {
            int key = engine::answerKeyFor(k);
            if (key < 0 || key > 255) return "answer key outside a byte";
            if (storeCursor != firstChoice) return "answerKeyFor moved storeCursor";
            if (k >= 0 && k < *p - 2 && key != p[1 + k]) return "answer key is not the answer line's byte";
        }
        expectedStart = screen::nextRecord(p);
    }

    std::string utf16 = sameAsUtf16(dir, bytes, delimiter, loadedFirst);
    if (!utf16.empty()) return utf16;
    screen::decodeChoiceCount();
    if (screen::choiceCount < 5 || screen::choiceCount > 25) return "choice count outside 5..25";
    if (loaded) *loaded = count;
    return "";
}

}  // namespace tvk::test

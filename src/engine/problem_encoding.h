#pragma once
// Which encoding a problem file is in. The drill's files are Shift-JIS; files from today's
// editors and other machines come as UTF-8, UTF-16 or EUC-JP. A byte-order mark decides;
// otherwise each reading the bytes allow is weighed by what it gives: Japanese words as
// Japanese writes them, or kana runs no word has and signs where no text puts them. The
// likelier reading wins, Shift-JIS, the drill's own, where they weigh the same.
#include <string>
#include <string_view>

namespace tvk::engine {

enum class TextEncoding { ShiftJis, Utf8, EucJp, None };

struct EncodingGuess {
    TextEncoding encoding = TextEncoding::ShiftJis;
    // Another reading that weighs nearly as much: the file reads as two texts. The first line
    // they read apart (1-based), its start in each reading, in Shift-JIS ("?" for what
    // Shift-JIS lacks).
    TextEncoding alternative = TextEncoding::None;
    int apartLine = 0;
    std::string takenText, alternativeText;
    // None: the reading that holds furthest, 0-based where it fails, and whether it read other
    // text than ASCII on the lines before (a file whose encoding changes there).
    TextEncoding heldBy = TextEncoding::None;
    std::size_t badAt = 0;
    bool changes = false;
};

// Text without a byte-order mark, with its line ends made LF and cut at 0x1A.
EncodingGuess guessEncoding(std::string_view text);

// How much a reading looks like a drill's text, 0 to 1: the mean weight of the bytes of its
// non-ASCII characters; below 0 when the bytes are not valid in it.
double readingScore(std::string_view text, TextEncoding encoding);

// The name of a reading, for messages: "シフトJIS", "UTF-8", "EUC-JP" (UTF-8).
const char* encodingName(TextEncoding encoding);

// Bytes with NULs that read as UTF-16 without its byte-order mark: lines of text, no NUL
// character among them.
bool looksLikeBomlessUtf16(std::string_view bytes);

}  // namespace tvk::engine

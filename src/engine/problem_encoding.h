#pragma once
// Which encoding a problem file is in. The drill's files are Shift-JIS; files from today's
// editors and other machines come as UTF-8, UTF-16 or EUC-JP. A byte-order mark decides;
// otherwise the readings the bytes allow are weighed by how much they read like Japanese,
// and Shift-JIS, the drill's own, keeps the file unless another reads clearly better.
#include <string>
#include <string_view>

namespace tvk::engine {

enum class TextEncoding { ShiftJis, Utf8, EucJp, None };

struct EncodingGuess {
    TextEncoding encoding = TextEncoding::ShiftJis;
    // None: where no reading holds, 0-based, the Shift-JIS reading's first bad byte
    std::size_t badAt = 0;
};

// Text without a byte-order mark, as text mode reads it (CR dropped, cut at 0x1A).
EncodingGuess guessEncoding(std::string_view text);

// How far each reading reads like Japanese (or like Latin words, for UTF-8): the mean weight
// of its non-ASCII characters, 0 to 1; below 0 when the bytes are not valid in it.
double readingScore(std::string_view text, TextEncoding encoding);

// Bytes with NULs that read as UTF-16 without its byte-order mark: lines of text, no NUL
// character among them.
bool looksLikeBomlessUtf16(std::string_view bytes);

}  // namespace tvk::engine

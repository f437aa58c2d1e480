#pragma once
// Text conversion of our own between the codesets the drill meets: CP932 (the drill's
// Shift-JIS), EUC-JP-MS, UTF-8 and UTF-16. The double-byte codesets follow glibc's iconv
// exactly, and what cannot be converted is an error, never a silent substitute.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tvk::text {

enum class Encoding { Cp932, EucJpMs, Utf8, Utf16Le, Utf16Be };

// The encoding an iconv-style codeset name stands for (any case, with or without dashes);
// the Shift-JIS names are read as CP932 and the EUC-JP ones as EUC-JP-MS.
std::optional<Encoding> encodingNamed(std::string_view name);

enum class DecodeStatus { Ok, Invalid, Incomplete };

// The character at the start of `text`. Invalid: no character starts there (length 1);
// Incomplete: the text ends inside one.
struct Decoded {
    DecodeStatus status = DecodeStatus::Invalid;
    char32_t point = 0;
    std::size_t length = 1;
};
Decoded decodeFirst(std::string_view text, Encoding from);

// Appends the character's form in `to`; false, appending nothing, where it has none.
bool encodeChar(char32_t point, Encoding to, std::string& out);

// On failure (an invalid or incomplete sequence, or a character the target lacks) `text`
// holds what came before it, and `failedAt` is the offset of that character in the input.
struct Converted {
    std::string text;
    bool ok = true;
    bool incomplete = false;  // the input ends inside a character
    std::size_t failedAt = 0;
};
Converted convertText(std::string_view text, Encoding from, Encoding to);

// Never failing: each character that does not convert, and each byte that starts none
// (a UTF-8 lead with its continuation bytes), becomes '?'.
std::string convertLossy(std::string_view text, Encoding from, Encoding to);

// The length of the UTF-8 sequence a byte starts, as its leading bits say, up to the six
// bytes of the old 31-bit form; 1 for a byte that starts none.
constexpr std::size_t utf8SequenceLength(std::uint8_t lead) {
    int ones = 0;
    while (ones < 8 && (lead << ones & 0x80)) ++ones;
    return ones >= 2 && ones <= 6 ? static_cast<std::size_t>(ones) : 1;
}

// Appends the UTF-8 form of a code point.
void appendUtf8(char32_t point, std::string& out);

// How much of `text` ends with a whole character: all of it, or all but a UTF-8 sequence cut
// off at the end, which text written in pieces keeps for the next piece.
std::size_t wholeUtf8Prefix(std::string_view text);

}  // namespace tvk::text

#pragma once
// Shift-JIS (CP932) texts. The sources are UTF-8; the drill's messages go to the screen in
// Shift-JIS, so each literal passes through sjis() once.
#include <optional>
#include <string>
#include <string_view>

namespace tvk::machine {

// The CP932 form of a UTF-8 text, kept for the life of the process. A character with no
// CP932 form is a programming error and throws.
const char* sjis(const char* utf8);

// Converts UTF-8 to CP932; nullopt when the text is not valid UTF-8 or a character has no
// CP932 form. `failedAt` receives the byte offset of the first character that failed.
std::optional<std::string> utf8ToSjis(std::string_view utf8, std::size_t* failedAt = nullptr);

// The longest start of a Shift-JIS text that holds whole characters in at most `bytes` bytes.
std::string_view sjisFit(std::string_view text, std::size_t bytes);

// Text in `codeset` (an iconv-style name; one we have no table for is read as UTF-8) to
// CP932, never failing: a byte that is not valid there, or a character with no CP932 form,
// becomes "?".
std::string toSjisLossy(std::string_view text, const char* codeset);

}  // namespace tvk::machine

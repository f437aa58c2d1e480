#pragma once
// Why a problem file was refused, and the file line that shows it.
#include <string>

#include "engine/problem_encoding.h"

namespace tvk::engine {

// clang-format off
enum class LoadFaultKind {
    None,
    Unreadable,       // a read failed: not an empty or short file
    TooLarge,         // more bytes than any problem file holds; nothing after the limit was read
    NulByte,          // a NUL byte: not a text file
    Utf16NoBom,       // UTF-16 without the byte-order mark that would tell its byte order
    Utf32,            // a UTF-32 byte-order mark
    BadUtf16,         // UTF-16 by its mark, but not valid UTF-16
    NoEncoding,       // neither Shift-JIS, UTF-8 nor EUC-JP; `byte` is the first that fails
    MixedEncoding,    // lines in one encoding (`reading`), then a line that is not
    NoShiftJis,       // a UTF-8, UTF-16 or EUC-JP file with a character Shift-JIS cannot hold
    LineTooLong,      // a kept line whose record length would not fit its byte
    TitleIsChoice,    // the title line begins with the delimiter
    LabelIsChoice,    // the label line begins with the delimiter
    BreakInChoices,   // a comment or directive line splits one question's choice lines
    LoneDirective,    // a dropped line that begins with the delimiter counts as a question
    NoTextLine,       // a choice line where a question's first text line belongs
    NoAnswerLine,     // the last choice line of the file has no answer line after it
    CountMismatch,    // the questions counted and the questions stored disagree
    NoQuestion,       // not one choice line: nothing to drill
};
// clang-format on

struct LoadFault {
    LoadFaultKind kind = LoadFaultKind::None;
    int lineNumber = 0;  // 1-based, as the author's editor counts
    int byte = 0;  // NoEncoding: the byte that no reading takes
    TextEncoding reading = TextEncoding::None;  // MixedEncoding: what the lines before read as
    char32_t character = 0;  // NoShiftJis: the character Shift-JIS lacks,
    int characterAt = 0;  // and its place in its line, counted in characters from 1
    explicit operator bool() const { return kind != LoadFaultKind::None; }
};

// The Japanese message of a fault, in Shift-JIS.
std::string loadFaultMessage(const LoadFault& fault);

}  // namespace tvk::engine

#pragma once
// Why a problem file was refused, and the file line that shows it.
#include <string>

namespace tvk::engine {

enum class LoadFaultKind {
    None,
    NulByte,          // a NUL byte: not a text file
    NoShiftJis,       // a UTF-8 file with a character that Shift-JIS cannot hold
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

struct LoadFault {
    LoadFaultKind kind = LoadFaultKind::None;
    int lineNumber = 0;  // 1-based, as the author's editor counts
    explicit operator bool() const { return kind != LoadFaultKind::None; }
};

// The Japanese message of a fault, in Shift-JIS.
std::string loadFaultMessage(const LoadFault& fault);

}  // namespace tvk::engine

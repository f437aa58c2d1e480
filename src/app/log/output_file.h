#pragma once
// tvk-log --output FILE: the view written to a file in place of standard output, as bytes, so
// that a workbook arrives whole whatever the shell does with a program's output.
#include <cstdio>
#include <string>

namespace tvk::app {

// Why the name is not taken, or empty: a history (.dat) or a problem file (.TK) is never
// written over, so that a mistyped command line cannot destroy a learner's record.
std::string outputRefused(const std::string& name);
std::FILE* openOutput(const std::string& name);  // created or replaced, binary; nullptr on failure
std::string whyUnwritable(const std::string& name);  // after a failed open or write: errno's reason

}  // namespace tvk::app

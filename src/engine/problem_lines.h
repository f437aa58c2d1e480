#pragma once
// The problem file as the loader takes it: pieces of at most 255 bytes of Shift-JIS text,
// each with the number of the file line it came from. A file saved as UTF-8 is turned into
// Shift-JIS line by line first, so that the loader's byte rules see the same text either way.
#include <string>
#include <string_view>
#include <vector>

#include "engine/load_fault.h"
#include "machine/dos_services.h"

namespace tvk::engine {

constexpr int ProblemReadSize = 255;  // one read: at most this many bytes, through a newline

struct ProblemLine {
    std::string text;  // never empty; ends with its newline when the line had one
    int lineNumber;
};

// Reads the whole file. False, with the fault and its line, when the text cannot be taken.
bool readProblemLines(machine::DosFile& file, std::vector<ProblemLine>& pieces, LoadFault& fault);

// A text that is UTF-8 rather than Shift-JIS: a byte-order mark, or valid UTF-8 holding at
// least one multi-byte character.
bool looksLikeUtf8(const std::vector<std::string>& lines);

}  // namespace tvk::engine

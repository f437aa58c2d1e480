#pragma once
// The problem file as the loader takes it: pieces of at most 255 bytes of Shift-JIS text,
// each with the number of the file line it came from. The file is read in binary, up to a
// limit; a file in UTF-8, UTF-16 or EUC-JP is turned into Shift-JIS first, and the text-mode
// rules (CR dropped, nothing after 0x1A) then apply, so the loader's byte rules see the same
// text whatever the file's encoding.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/load_fault.h"
#include "engine/problem_encoding.h"
#include "machine/dos_services.h"

namespace tvk::engine {

constexpr int ProblemReadSize = 255;  // one read: at most this many bytes, through a newline
// No problem file comes near this: the line store holds 20000 bytes, and even as UTF-16 with
// long comments a file that fills it stays far below. Reading stops past it.
constexpr std::size_t ProblemFileLimit = std::size_t{256} * 1024;

struct ProblemLine {
    std::string text;  // never empty; ends with its newline when the line had one
    int lineNumber;
};

// A 0x1A before the file's last text: the drill reads nothing after it. Its line, and how many
// lines after it hold more than spaces (the rest of its own line counts as one); 0 lines when
// the mark ends the file, as DOS editors write it.
struct EndMark {
    int line = 0;
    int unreadLines = 0;
};

// The file's bytes (at most the limit and one more) in Shift-JIS with text-mode rules applied,
// and the encoding they were found in. False, with the fault and its line, when the text
// cannot be taken.
bool decodeProblemText(std::string_view bytes, std::string& sjis, EncodingGuess& found, LoadFault& fault,
                       EndMark* endMark = nullptr);

// Reads a file opened with "rb" and hands its pieces to `take` in file order, until `take`
// returns false. False, with the fault, when the file cannot be read or its text taken.
// `found`, where given, receives the encoding the text was found in.
using PieceSink = std::function<bool(const ProblemLine&)>;
bool readProblemLines(machine::DosFile& file, const PieceSink& take, LoadFault& fault, EncodingGuess* found = nullptr,
                      EndMark* endMark = nullptr);
// Every piece.
bool readProblemLines(machine::DosFile& file, std::vector<ProblemLine>& pieces, LoadFault& fault,
                      EncodingGuess* found = nullptr, EndMark* endMark = nullptr);

}  // namespace tvk::engine

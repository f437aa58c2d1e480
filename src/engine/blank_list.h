#pragma once
#include <cstdint>
#include <vector>

namespace tvk::engine {

// BlankList: two entries per blank, the text line's index within the question and the byte
// index of the blank's first underscore. It grows with the question, so no blank is lost.
using BlankList = std::vector<std::int16_t>;

// Appends the blanks of one text line: a run of underscores starts a blank unless the
// underscore is the second byte of a double-byte character.
void findBlanks(const char* text, int length, int lineIndex, BlankList& blanks);

}  // namespace tvk::engine

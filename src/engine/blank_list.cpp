#include "engine/blank_list.h"

#include "machine/kit.h"

namespace tvk::engine {

void findBlanks(const char* text, int length, int lineIndex, BlankList& blanks) {
    for (int c = 0; c < length; ++c) {
        // the byte before is tested raw: after ダ (83 5F) an underscore run is no blank either
        if (text[c] == '_' && (c == 0 || text[c - 1] != '_') && machine::isTrailByte(text, c) == 0) {
            blanks.push_back(static_cast<std::int16_t>(lineIndex));
            blanks.push_back(static_cast<std::int16_t>(c));
        }
    }
}

}  // namespace tvk::engine

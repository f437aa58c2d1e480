#pragma once
#include <cstdint>

namespace tvk::engine {

// The learner's options; defaults hold from program start until an option or a
// directive of the problem file changes them.
extern std::int16_t skipKey;
extern std::int16_t delimiterChar;
extern std::int16_t choiceCount;  // a raw character until decodeChoiceCount
extern std::int16_t beepEnabled;

void resetDrillOptions();

}  // namespace tvk::engine

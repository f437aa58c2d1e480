#include "engine/drill_options.h"

namespace tvk::engine {

std::int16_t skipKey = '#';
std::int16_t delimiterChar = '#';
std::int16_t choiceCount = 5;
std::int16_t beepEnabled = 1;

void resetDrillOptions() {
    skipKey = '#';
    delimiterChar = '#';
    choiceCount = 5;
    beepEnabled = 1;
}

}  // namespace tvk::engine

#pragma once
// The drill's one-letter options (-Ac, -Bc, -Nc, -Sc, either case, "/" for "-"): the one table
// that the drill, tvk's command line and tvk-check read.
#include <cstdint>

namespace tvk::engine {

struct DrillOption {
    char letter;  // upper case; the lower-case letter works alike
    std::int16_t* field;
    std::int16_t (*stored)(std::int16_t value);
};

// The option of this letter, in either case; nothing for any other.
const DrillOption* drillOption(char letter);

// The value byte as the drill reads it: a signed character, so 0x80 and above are negative.
std::int16_t optionValue(char byte);

// What the drill does with "-" letter value; another letter is passed over.
void setDrillOption(char letter, std::int16_t value);

}  // namespace tvk::engine

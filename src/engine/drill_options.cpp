/*
 * Finds a drill setting by its option letter in one table, which also names the conversion applied
 * before the value is stored.
 */
#include "engine/drill_options.h"

#include "screen/drill_state.h"

namespace tvk::engine {

namespace {
std::int16_t asGiven(std::int16_t value) { return value; }
// Compares with the character '1', code 49, so a numeric 1 is stored as 0.
std::int16_t onForOne(std::int16_t value) { return value == '1' ? 1 : 0; }

const DrillOption Options[] = {
    {'A', &screen::delimiterChar, asGiven},
    {'B', &screen::beepEnabled, onForOne},
    {'N', &screen::choiceCount, asGiven},
    {'S', &screen::skipKey, asGiven},
};
}  // namespace

const DrillOption* drillOption(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    for (const auto& option : Options)
        if (option.letter == letter) return &option;
    return nullptr;
}

std::int16_t optionValue(char byte) {
    // Going through signed char gives the same sign whether or not plain char is signed: 0x82
    // becomes -126.
    return static_cast<std::int16_t>(static_cast<signed char>(byte));  // NOLINT(bugprone-signed-char-misuse)
}

void setDrillOption(char letter, std::int16_t value) {
    if (const DrillOption* option = drillOption(letter)) *option->field = option->stored(value);
}

}  // namespace tvk::engine

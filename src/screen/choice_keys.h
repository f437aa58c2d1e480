#pragma once
// The keys that name the choices: '1'..'9' for choices 0..8, 'A'..'P' for 9..24.
#include <cstdint>

#include "screen/drill_state.h"

namespace tvk::screen {

constexpr std::int16_t choiceKey(int index) {
    return static_cast<std::int16_t>(index < 9 ? '1' + index : 'A' + index - 9);
}

// The drill's key to choice index: "1" gives 0 and "A" gives 9; the codes between, as the
// subtraction makes them, ":" 9 and 59..64 3..8; -1 when the code names no entry.
constexpr int choiceIndexFor(int k) {
    int x = k - 49;
    if (x > 9) x -= 7;
    return (x >= 0 && x < ChoiceSlots) ? x : -1;
}

// The choice a choice key names; -1 for any other byte, 58..64 among them.
constexpr int choiceIndexOfKey(int key) {
    return (key >= '1' && key <= '9') || (key >= 'A' && key <= 'P') ? choiceIndexFor(key) : -1;
}

}  // namespace tvk::screen

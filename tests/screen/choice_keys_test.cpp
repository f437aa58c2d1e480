#include "screen/choice_keys.h"

#include <gtest/gtest.h>

namespace tvk::screen {
namespace {

TEST(ChoiceKeys, KeysAndTheChoicesTheyName) {
    for (int i = 0; i < ChoiceSlots; ++i) {
        EXPECT_EQ(choiceIndexOfKey(choiceKey(i)), i) << i;
        EXPECT_EQ(choiceIndexFor(choiceKey(i)), i) << i;
    }
    EXPECT_EQ(choiceKey(8), '9');
    EXPECT_EQ(choiceKey(9), 'A');
    EXPECT_EQ(choiceKey(24), 'P');
    // the drill's mapping gives the codes between "9" and "A" entries of their own; none is a key
    const struct {
        int code, drill, key;
    } between[] = {{'0', -1, -1}, {':', 9, -1}, {';', 3, -1}, {'<', 4, -1}, {'@', 8, -1}, {'Q', -1, -1}, {'a', -1, -1}};
    for (auto c : between) {
        EXPECT_EQ(choiceIndexFor(c.code), c.drill) << char(c.code);
        EXPECT_EQ(choiceIndexOfKey(c.code), c.key) << char(c.code);
    }
}

}  // namespace
}  // namespace tvk::screen

// The terminal input fuzz target's seeds and finds, replayed: the same events whether the
// bytes come at once or in pieces, whole Shift-JIS keys, no ESC left pending.
#include <gtest/gtest.h>

#include "support/fuzz_replay.h"
#include "support/fuzz_terminal_input.h"

namespace tvk::host {
namespace {

TEST(TerminalInputFuzzInputs, DecodeAlikeInPieces) {
    auto inputs = test::fuzzInputs("terminal_input");
    ASSERT_FALSE(inputs.empty());
    for (const auto& input : inputs) EXPECT_EQ(test::runTerminalInputCase(input.bytes), "") << input.name;
}

}  // namespace
}  // namespace tvk::host

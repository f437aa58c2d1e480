// The loader, drill and history fuzz targets' seeds and finds, replayed against the
// invariants the targets check; and the drill case itself, shown to drill a file.
#include <gtest/gtest.h>

#include "engine/run_totals.h"
#include "support/emulated_pc.h"
#include "support/fuzz_drill.h"
#include "support/fuzz_history.h"
#include "support/fuzz_loader.h"
#include "support/fuzz_replay.h"

namespace tvk::engine {
namespace {

TEST(LoaderFuzzInputs, LoadSoundStores) {
    auto inputs = test::fuzzInputs("loader");
    ASSERT_FALSE(inputs.empty());
    for (const auto& input : inputs) {
        test::EmulatedPc emu;
        test::TempDir dir;
        emu.pc->files().setBaseDirectory(dir.path);
        EXPECT_EQ(test::runLoaderCase(emu, dir.path, input.bytes), "") << input.name;
    }
}

TEST(DrillFuzzInputs, DrillToAnEnd) {
    auto inputs = test::fuzzInputs("drill", "loader");
    ASSERT_FALSE(inputs.empty());
    for (const auto& input : inputs) {
        test::TempDir dir;
        EXPECT_EQ(test::runDrillCase(dir.path, input.bytes), "") << input.name;
    }
}

TEST(HistoryFuzzInputs, SumAsTheColumnsRead) {
    auto inputs = test::fuzzInputs("history");
    ASSERT_FALSE(inputs.empty());
    for (const auto& input : inputs) {
        test::EmulatedPc emu;
        test::TempDir dir;
        emu.pc->files().setBaseDirectory(dir.path);
        EXPECT_EQ(test::runHistoryCase(emu, dir.path, input.bytes), "") << input.name;
    }
}

// The drill case must really drill: a file of two questions answered right completes and
// leaves its record, so a fault in the later part of a run is within the fuzzer's reach.
TEST(DrillFuzzCase, AnswersEveryBlankAndCompletes) {
    test::TempDir dir;
    const std::string file = "T\nL\nA _ B _\n#x#y#z\n1 3\nC _\n##free\n##form\n2\n\n\n\n";  // PC/AT, no wrong pick
    ASSERT_EQ(file.size() % 4, 2u);
    EXPECT_EQ(test::runDrillCase(dir.path, file), "");
    EXPECT_EQ(rightCount, 3);
    EXPECT_EQ(wrongCount, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path / HistoryFileName));
}

}  // namespace
}  // namespace tvk::engine

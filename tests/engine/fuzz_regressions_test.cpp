// Loader, drill and history inputs the fuzzers found faults with, replayed against the
// invariants the fuzz targets check; and the drill case itself, shown to drill a file.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/run_totals.h"
#include "support/emulated_pc.h"
#include "support/fuzz_drill.h"
#include "support/fuzz_history.h"
#include "support/fuzz_loader.h"
#include "support/fuzz_replay.h"

namespace tvk::engine {
namespace {

TEST(LoaderFuzzRegressions, KeptInputsLoadSoundStores) {
    for (const auto& input : test::fuzzRegressions("loader")) {
        test::EmulatedPc emu;
        test::TempDir dir;
        emu.pc->files().setBaseDirectory(dir.path);
        EXPECT_EQ(test::runLoaderCase(emu, dir.path, input.bytes), "") << input.name;
    }
}

TEST(DrillFuzzRegressions, KeptInputsDrillToAnEnd) {
    for (const auto& input : test::fuzzRegressions("drill")) {
        test::TempDir dir;
        EXPECT_EQ(test::runDrillCase(dir.path, input.bytes), "") << input.name;
    }
}

TEST(HistoryFuzzRegressions, KeptInputsSumAsTheColumnsRead) {
    for (const auto& input : test::fuzzRegressions("history")) {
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

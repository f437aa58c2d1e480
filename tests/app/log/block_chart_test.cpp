// The charts' cells for known series, and the series kept in a fixed number of cells.
#include "app/log/block_chart.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "app/log/run_series.h"

namespace tvk::app {
namespace {

// The tallest block is the top alone (a run of 100 %), the others even steps of a seventh.
TEST(BlockChart, SparklineCellsHaveEightHeightsTheTallestForTheTop) {
    struct Cell {
        double value;
        const char* block;
        char ascii;
    };
    // clang-format off
    const Cell cells[] = {
        {-3, "▁", '_'}, {0, "▁", '_'}, {14.2, "▁", '_'}, {14.3, "▂", '.'}, {28.6, "▃", '-'}, {50, "▄", ':'},
        {57.2, "▅", '='}, {76.5, "▆", '+'}, {85.6, "▆", '+'}, {85.8, "▇", '*'}, {90, "▇", '*'}, {99.9, "▇", '*'},
        {100, "█", '#'}, {150, "█", '#'},
    };
    // clang-format on
    for (const auto& c : cells) {
        EXPECT_EQ(sparkline({c.value}, 100, true), c.block) << c.value;
        EXPECT_EQ(sparkline({c.value}, 100, false), std::string(1, c.ascii)) << c.value;
    }
    EXPECT_EQ(sparkline({0, 76.5, 90, 100}, 100, true), "▁▆▇█");
    EXPECT_EQ(sparkline({0, 5}, 0, true), "▁▁");  // no scale: nothing stands out
    EXPECT_EQ(sparkline({}, 100, true), "");
}

TEST(BlockChart, BarsAreToScaleAndNeverHideARun) {
    EXPECT_EQ(bar(0, 100, 30, true), "");
    EXPECT_EQ(bar(1, 100, 30, true), "█");
    EXPECT_EQ(bar(50, 100, 30, false), std::string(15, '#'));
    EXPECT_EQ(bar(100, 100, 4, true), "████");
}

std::vector<double> seriesOf(int runs, RunSeries& series) {
    for (int i = 1; i <= runs; ++i) series.add(i);
    return series.cells();
}

TEST(RunSeries, MergesNeighboursWhenTheCellsAreFull) {
    RunSeries sixty, sixtyOne, many;
    std::vector<double> one = seriesOf(60, sixty);
    std::vector<double> expected(60);
    std::iota(expected.begin(), expected.end(), 1.0);
    EXPECT_EQ(one, expected);
    EXPECT_EQ(sixty.runsPerCell(), 1u);

    std::vector<double> two = seriesOf(61, sixtyOne);
    ASSERT_EQ(two.size(), 31u);
    EXPECT_EQ(sixtyOne.runsPerCell(), 2u);
    EXPECT_EQ(two.front(), 1.5);
    EXPECT_EQ(two[29], 59.5);
    EXPECT_EQ(two.back(), 61);

    // 130 runs: cells of four, the last holding the two runs left over
    std::vector<double> four = seriesOf(130, many);
    ASSERT_EQ(four.size(), 33u);
    EXPECT_EQ(many.runsPerCell(), 4u);
    EXPECT_EQ(four.front(), 2.5);
    EXPECT_EQ(four[31], 126.5);
    EXPECT_EQ(four.back(), 129.5);
}

}  // namespace
}  // namespace tvk::app

/*
 * Scales values against a top and draws them as text, one character per value or one bar per
 * value.
 */
#include "app/log/block_chart.h"

#include <algorithm>
#include <cmath>

namespace tvk::app {

namespace {
constexpr const char* Heights[8] = {"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
constexpr const char AsciiHeights[] = "_.-:=+*#";
}  // namespace

std::string sparkline(const std::vector<double>& values, double top, bool blocks) {
    std::string line;
    // With top 100, 50 gives floor(3.5) = 3 and 99.9 gives floor(6.993) = 6; the clamp lifts
    // negative values to 0.
    for (double v : values) {
        // the top block is the top itself (100 %, the fastest run); below it seven even steps
        int level = top <= 0 ? 0 : v >= top ? 7 : std::clamp(static_cast<int>(std::floor(v * 7.0 / top)), 0, 6);
        if (blocks) {
            line += Heights[level];
        } else {
            line += AsciiHeights[level];
        }
    }
    return line;
}

std::string bar(double value, double top, int width, bool blocks) {
    // Rounds to the nearest cell: 1 of 100 at width 20 is 0.2, rounds to 0 and is raised to 1. The
    // clamp needs a width of at least 1.
    int cells = top > 0 && value > 0 ? std::clamp(static_cast<int>(std::lround(value * width / top)), 1, width) : 0;
    std::string line;
    for (int i = 0; i < cells; ++i) line += blocks ? Heights[7] : "#";
    return line;
}

}  // namespace tvk::app

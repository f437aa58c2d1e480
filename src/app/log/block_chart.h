#pragma once
// Charts drawn with block characters, or with ASCII where the locale has no blocks.
#include <string>
#include <vector>

namespace tvk::app {

// One character per value, of eight heights: a value at or above `top` is the tallest, and
// only such a value; below it seven even steps, the lowest from 0 (and anything when top is
// not above 0).
std::string sparkline(const std::vector<double>& values, double top, bool blocks);

// A bar of up to `width` cells for value against top; a value above 0 shows at least one.
std::string bar(double value, double top, int width, bool blocks);

}  // namespace tvk::app

#pragma once
// A value per run, kept in a fixed number of cells however many runs come: when the cells
// are full, neighbours are merged and each cell takes twice as many runs from then on.
#include <cstddef>
#include <vector>

namespace tvk::app {

class RunSeries {
public:
    static constexpr std::size_t MaxCells = 60;

    void add(double value);
    std::vector<double> cells() const;  // the mean of each cell's runs, oldest first
    std::size_t runsPerCell() const { return perCell_; }

private:
    std::vector<double> sums_;
    std::size_t perCell_ = 1;
    std::size_t inLast_ = 0;  // runs in the last cell
};

}  // namespace tvk::app

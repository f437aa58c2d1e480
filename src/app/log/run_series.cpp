/*
 * Keeps sums rather than means, so that two full cells merge by plain addition, and divides only
 * when the cells are asked for.
 */
#include "app/log/run_series.h"

namespace tvk::app {

void RunSeries::add(double value) {
    if (!sums_.empty() && inLast_ < perCell_) {
        sums_.back() += value;
        ++inLast_;
        return;
    }
    // Reached only when the last cell is full, so merged cells hold equal counts. At the 61st
    // value, 60 cells of one run become 30 of two, and the value opens cell 31.
    if (sums_.size() == MaxCells) {
        for (std::size_t i = 0; i < MaxCells / 2; ++i) sums_[i] = sums_[2 * i] + sums_[2 * i + 1];
        sums_.resize(MaxCells / 2);
        perCell_ *= 2;
    }
    sums_.push_back(value);
    inLast_ = 1;
}

std::vector<double> RunSeries::cells() const {
    std::vector<double> means(sums_.size());
    // The last cell may be part full and is divided by its own count.
    for (std::size_t i = 0; i < sums_.size(); ++i)
        means[i] = sums_[i] / static_cast<double>(i + 1 == sums_.size() ? inLast_ : perCell_);
    return means;
}

}  // namespace tvk::app

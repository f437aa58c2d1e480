#pragma once
// The drill's line store as the checker reads it: records it cannot change, each with the file
// line it came from. Questions and answer keys are found by the drill's own readers, without
// moving its cursor.
#include <cstddef>
#include <string_view>
#include <vector>

#include "screen/drill_state.h"

namespace tvk::check {

using Record = const unsigned char*;
using screen::isChoiceLine;

std::string_view textOf(Record record);  // without its newline
Record recordAfter(Record record);

class StoreView {
public:
    StoreView();  // the records of the last load, with the loader's roles

    Record question(int n) const;  // where the drill finds question n
    int answerKey(Record choiceLine, int k) const;  // byte k of that question's answer line
    int lineOf(Record record) const;  // 0 for a record the load did not keep

    std::size_t size() const { return records_.size(); }
    Record record(std::size_t i) const { return records_[i]; }
    int line(std::size_t i) const { return lines_[i]; }

private:
    std::vector<Record> records_;
    std::vector<int> lines_;
};

}  // namespace tvk::check

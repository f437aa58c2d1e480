#pragma once
// tvk-log --by learner: each learner's runs of each drill, and the drills a learner has not
// done that another has.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/history_reader.h"

namespace tvk::app {

struct LearnerDrill {
    std::int64_t runs = 0;
    double bestAccuracy = 0, lastAccuracy = 0;
    engine::HistoryClock last;  // the end of the last run read
};

struct LearnerRow {
    std::string learner;  // UTF-8
    std::string label;  // Shift-JIS, as in the file
    const LearnerDrill* drill;  // nullptr: not done
};

class LearnerTable {
public:
    // A new file of a learner: a run that an earlier file of the same learner already held
    // (a second download of a page's history holds the first) is not counted again.
    void startFile(const std::string& learner);
    void add(const engine::HistoryRecord& run);

    // Learners in the order first read, each with every drill any learner did (in the order
    // first read), the drills not done among them.
    std::vector<LearnerRow> rows() const;
    std::size_t learnerCount() const { return learners_.size(); }
    std::size_t drillCount() const { return labels_.size(); }

private:
    struct Learner {
        std::string name;
        std::map<std::string, LearnerDrill, std::less<>> drills;
        std::unordered_set<std::uint64_t> earlierFiles, thisFile;  // the runs read, as hashes of their fields
    };
    std::vector<Learner> learners_;
    std::vector<std::string> labels_;
    Learner* current_ = nullptr;
};

}  // namespace tvk::app

/*
 * Gathers runs into one entry per learner and drill, and lays them out as a full grid of learners
 * by drills. startFile chooses the learner that the following add calls belong to, so it must come
 * before a file's runs. Runs are recognised across a learner's files by a hash of their fields;
 * the list of labels is shared by all learners, which is how rows can show a drill that one of
 * them has not done.
 */
#include "app/log/learners.h"

#include <algorithm>
#include <cstdio>

#include "engine/history.h"

namespace tvk::app {

namespace {

// FNV-1a: a class's runs are far too few for two of 64 bits to meet by chance.
std::uint64_t hashed(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::uint64_t runKey(const engine::HistoryRecord& r) {
    char numbers[96];
    // The spaces keep neighbouring numbers apart: 1 and 12 must not read like 11 and 2.
    std::snprintf(numbers, sizeof numbers, "%d %d %d %d %d %d %d %d %lld %lld %lld %lld %lld ", r.start.month,
                  r.start.day, r.start.hour, r.start.minute, r.end.month, r.end.day, r.end.hour, r.end.minute,
                  static_cast<long long>(r.seconds), static_cast<long long>(r.questions),
                  static_cast<long long>(r.right), static_cast<long long>(r.wrong), static_cast<long long>(r.cells));
    return hashed(numbers + std::string(r.label));
}

}  // namespace

void LearnerTable::startFile(const std::string& learner) {
    auto it = std::find_if(learners_.begin(), learners_.end(), [&](const Learner& l) { return l.name == learner; });
    if (it == learners_.end()) {
        learners_.push_back({learner, {}, {}, {}});
        it = learners_.end() - 1;
    }
    // Points into the vector, which a push_back may move. New learners are added in this method
    // alone, and it sets the pointer afresh each time.
    current_ = &*it;
    // merge leaves behind the keys that earlierFiles already has, hence the clear.
    current_->earlierFiles.merge(current_->thisFile);
    current_->thisFile.clear();
}

void LearnerTable::add(const engine::HistoryRecord& run) {
    if (!current_) return;
    std::uint64_t key = runKey(run);
    // Checked against earlier files and not this one: two equal runs within one file both count.
    if (current_->earlierFiles.count(key)) return;
    current_->thisFile.insert(key);
    if (std::find(labels_.begin(), labels_.end(), run.label) == labels_.end()) labels_.emplace_back(run.label);
    auto it = current_->drills.find(run.label);
    if (it == current_->drills.end()) it = current_->drills.emplace(std::string(run.label), LearnerDrill{}).first;
    LearnerDrill& d = it->second;
    double accuracy = engine::runFigures(run.right, run.wrong, run.seconds).accuracy;
    // The first run sets the best outright, and later ones can raise it. The last figures follow
    // reading order, not the clock.
    d.bestAccuracy = d.runs == 0 ? accuracy : std::max(d.bestAccuracy, accuracy);
    d.lastAccuracy = accuracy;
    d.last = run.end;
    ++d.runs;
}

// Two learners and three labels give six rows. The drill pointers lead into the table, so the rows
// must not outlive it.
std::vector<LearnerRow> LearnerTable::rows() const {
    std::vector<LearnerRow> out;
    for (const Learner& l : learners_) {
        for (const auto& label : labels_) {
            auto it = l.drills.find(label);
            out.push_back({l.name, label, it == l.drills.end() ? nullptr : &it->second});
        }
    }
    return out;
}

}  // namespace tvk::app

/*
 * Counts, per drill and question, how often the question came up, was missed and which wrong keys
 * were picked. startFile names the learner and add then tallies each run, unless an earlier file
 * of that learner held the same line. Problem texts arrive separately through addDrill, before or
 * after the runs, and are joined by label when drills is called.
 */
#include "app/log/questions.h"

#include <algorithm>

namespace tvk::app {

namespace {

// The whole record as text, compared exactly. An item for question 3 with wrong key b, more keys
// and 12 seconds becomes "3/b+/12 ".
std::string lineKey(const engine::QuestionRecord& r) {
    std::string key;
    for (const auto& c : {r.start, r.end})
        key += std::to_string(c.month) + ' ' + std::to_string(c.day) + ' ' + std::to_string(c.hour) + ' ' +
               std::to_string(c.minute) + ' ';
    for (const auto& it : r.items)
        key += std::to_string(it.question) + '/' + std::string(it.wrongKeys) + (it.moreKeys ? "+" : "") + '/' +
               std::to_string(it.seconds) + ' ';
    return key + std::string(r.label);
}

}  // namespace

std::vector<WrongPick> mostPicked(const QuestionTally& tally, std::size_t most) {
    std::vector<WrongPick> picks;
    for (const auto& [key, times] : tally.wrongKeys) picks.push_back({key, times});
    // The map yields keys in order and a stable sort keeps that order among equals: a 2, b 5, c 2
    // cut to two gives b, a.
    std::stable_sort(picks.begin(), picks.end(),
                     [](const WrongPick& a, const WrongPick& b) { return a.times > b.times; });
    if (picks.size() > most) picks.resize(most);
    return picks;
}

void QuestionTable::startFile(const std::string& learner) {
    auto& earlier = earlier_[learner];
    auto& seen = thisFile_[learner];
    earlier.merge(seen);
    seen.clear();
    learner_ = learner;
}

void QuestionTable::add(const engine::QuestionRecord& run) {
    std::string key = lineKey(run);
    // Lines repeated within the current file still count, since they go to thisFile_.
    if (earlier_[learner_].count(key)) return;
    thisFile_[learner_].insert(std::move(key));
    auto drill =
        std::find_if(drills_.begin(), drills_.end(), [&](const DrillQuestions& d) { return d.label == run.label; });
    if (drill == drills_.end()) {
        drills_.push_back({std::string(run.label), 0, {}, nullptr});
        drill = drills_.end() - 1;
    }
    ++drill->runs;
    for (const auto& item : run.items) {
        // Items without a positive number belong to no question; the run itself is counted all the
        // same.
        if (item.question <= 0) continue;
        // Inserting at the lower bound keeps the questions sorted by number, which this search
        // itself depends on.
        auto q = std::lower_bound(drill->questions.begin(), drill->questions.end(), item.question,
                                  [](const QuestionTally& t, int n) { return t.question < n; });
        if (q == drill->questions.end() || q->question != item.question)
            q = drill->questions.insert(q, {item.question, 0, 0, {}});
        ++q->runs;
        // One miss per item however many wrong keys it has; the keys are tallied singly below.
        if (!item.wrongKeys.empty() || item.moreKeys) ++q->missed;
        for (char k : item.wrongKeys) ++q->wrongKeys[k];
    }
}

void QuestionTable::addDrill(DrillText text) {
    for (const auto& t : texts_)
        if (t.label == text.label) return;
    texts_.push_back(std::move(text));
}

// Works on a copy, but the text pointers lead into texts_: they hold until the next addDrill or
// the end of the table.
std::vector<DrillQuestions> QuestionTable::drills() const {
    std::vector<DrillQuestions> out = drills_;
    for (auto& d : out)
        for (const auto& t : texts_)
            if (t.label == d.label) d.text = &t;
    return out;
}

}  // namespace tvk::app

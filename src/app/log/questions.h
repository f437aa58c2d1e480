#pragma once
// tvk-log --by question: per drill, each question's runs, the runs that missed it and the
// wrong choices picked, from the question files.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/log/drill_text.h"
#include "engine/question_reader.h"

namespace tvk::app {

struct QuestionTally {
    int question = 0;
    std::int64_t runs = 0, missed = 0;
    std::map<char, std::int64_t> wrongKeys;  // key to the times it was picked wrong
};

// A wrong key and how often, most picked first (ties in key order).
struct WrongPick {
    char key;
    std::int64_t times;
};
std::vector<WrongPick> mostPicked(const QuestionTally& tally, std::size_t most);

struct DrillQuestions {
    std::string label;  // Shift-JIS
    std::int64_t runs = 0;
    std::vector<QuestionTally> questions;  // by number
    const DrillText* text = nullptr;  // its problem file, where one was found
};

class QuestionTable {
public:
    // As LearnerTable: a line an earlier file of the same learner held is not counted again.
    void startFile(const std::string& learner);
    void add(const engine::QuestionRecord& run);
    // The problem files are matched to the drills by their labels; the first of a label wins.
    void addDrill(DrillText text);
    // Drills in the order of their first run, their problem files matched.
    std::vector<DrillQuestions> drills() const;

private:
    std::vector<DrillQuestions> drills_;
    std::vector<DrillText> texts_;
    std::map<std::string, std::set<std::string>> earlier_, thisFile_;  // learner to lines read
    std::string learner_;
};

}  // namespace tvk::app

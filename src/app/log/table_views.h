#pragma once
// The learner and question views for a person, in the locale's encoding, and their rows for
// CSV and spreadsheets.
#include <string>
#include <vector>

#include "app/log/learners.h"
#include "app/log/questions.h"
#include "app/log/view.h"

namespace tvk::app {

std::string learnerLines(const LearnerTable& table, const LogStyle& style);
std::string questionLines(const std::vector<DrillQuestions>& drills, const LogStyle& style);

// The same tables as cells of UTF-8 text, the header first: what CSV and spreadsheets hold.
// A cell that holds a number is marked so in `numeric`.
struct TableCells {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> numeric;  // per column
};
TableCells learnerCells(const LearnerTable& table);
TableCells questionCells(const std::vector<DrillQuestions>& drills);

// Columns a terminal gives a UTF-8 text: two for East Asian wide characters.
int displayWidth(const std::string& utf8);

}  // namespace tvk::app

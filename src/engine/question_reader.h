#pragma once
// The question file (drillq.dat) read back: each run's line with what each question met.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/history_reader.h"
#include "machine/dos_services.h"

namespace tvk::engine {

struct QuestionItem {
    int question = 0;
    std::string_view wrongKeys;  // the first picks' keys, '-' for one that names no choice
    bool moreKeys = false;  // more wrong picks than the keys kept
    int seconds = 0;
};

struct QuestionRecord {
    std::int64_t lineNumber = 0;  // from 1, counting every line of the file
    bool wellFormed = false;  // the line holds a run as the drill writes it; the rest only then
    HistoryClock start, end;
    std::vector<QuestionItem> items;
    std::string_view label;  // Shift-JIS, no line end
};

// Lines end as the history's do (LF, CR LF, a lone CR, an end-of-file mark after some text);
// the views live for the call only.
using QuestionVisitor = std::function<void(const QuestionRecord&)>;
void readQuestionText(std::string_view bytes, const QuestionVisitor& visit);
// A file opened with "rb", read whole: a class's files are small (a line a run).
void readQuestions(machine::DosFile& file, const QuestionVisitor& visit);

}  // namespace tvk::engine

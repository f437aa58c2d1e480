/*
 * Splits the question file's bytes into lines and hands the visitor one record per line, in file
 * order. A line is parsed strictly from left to right by helpers that share one moving position;
 * the first mismatch rejects the whole line. A rejected line still reaches the visitor, with its
 * number and nothing else, so numbering keeps step with the file.
 */
#include "engine/question_reader.h"

#include <string>

namespace tvk::engine {

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// Digits at `at`, moved past; false when there are none.
bool number(std::string_view line, std::size_t& at, int& value) {
    // At most six digits are taken and a seventh makes the call fail, so the value stays below
    // 1,000,000 and cannot overflow.
    std::size_t from = at;
    value = 0;
    while (at < line.size() && digit(line[at]) && at - from < 6) value = value * 10 + (line[at++] - '0');
    return at > from && !(at < line.size() && digit(line[at]));
}

// In ASCII both '+' and '/' sort below '1', so the scan for keys stops at either.
bool wrongKey(char c) { return (c >= '1' && c <= 'P') || c == '-'; }

// " number/keys[+]/seconds"
bool item(std::string_view line, std::size_t& at, QuestionItem& out) {
    if (at >= line.size() || line[at++] != ' ' || !number(line, at, out.question)) return false;
    if (at >= line.size() || line[at++] != '/') return false;
    std::size_t keys = at;
    while (at < line.size() && wrongKey(line[at])) ++at;
    out.wrongKeys = line.substr(keys, at - keys);
    out.moreKeys = at < line.size() && line[at] == '+';
    if (out.moreKeys) ++at;
    if (at >= line.size() || line[at++] != '/') return false;
    return number(line, at, out.seconds);
}

void parse(std::string_view line, QuestionRecord& r) {
    // Two eight-character dates, each with its comma, fill columns 0 to 17. The count must then
    // end exactly at column 21, so it has three digits: "007" passes, "7" does not.
    constexpr std::size_t CountColumn = 18, ItemsColumn = 21;
    r.items.clear();
    if (line.size() < ItemsColumn || line[8] != ',' || line[17] != ',') return;
    if (!readHistoryClock(line.substr(0, 8), r.start) || !readHistoryClock(line.substr(9, 8), r.end)) return;
    std::size_t at = CountColumn;
    int count = 0;
    if (!number(line, at, count) || at != ItemsColumn) return;
    for (int i = 0; i < count; ++i) {
        QuestionItem it;
        if (!item(line, at, it)) return;
        r.items.push_back(it);
    }
    if (at < line.size() && line[at] != ' ') return;
    r.label = at < line.size() ? line.substr(at + 1) : std::string_view();
    r.wellFormed = true;
}

}  // namespace

void readQuestionText(std::string_view bytes, const QuestionVisitor& visit) {
    std::int64_t lineNumber = 0;
    auto finish = [&](std::string_view line) {
        QuestionRecord r;
        r.lineNumber = ++lineNumber;
        parse(line, r);
        if (!r.wellFormed) {
            std::int64_t n = r.lineNumber;
            // Parsing may have stopped with dates and some items already stored; they are dropped
            // here.
            r = {};
            r.lineNumber = n;
        }
        visit(r);
    };
    std::size_t from = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '\n') {
            finish(bytes.substr(from, i - from));
            from = i + 1;
        } else if (c == '\r') {
            // CRs before a LF are the DOS line end; without a LF each ends a line of its own
            std::size_t end = i;
            while (i + 1 < bytes.size() && bytes[i + 1] == '\r') ++i;
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
                finish(bytes.substr(from, end - from));
            } else {
                finish(bytes.substr(from, end - from));
                // For "a\r\r\rb" the first CR ends "a" and the other two each give an empty line.
                for (std::size_t extra = end + 1; extra <= i; ++extra) finish({});
            }
            from = i + 1;
        } else if (c == '\x1A') {
            // a mark after some text ends its line; one at the start of a line is passed over
            if (i > from) finish(bytes.substr(from, i - from));
            from = i + 1;
        }
    }
    // Text after the last line end still counts as a line; a file ending in LF gets no extra empty
    // one.
    if (from < bytes.size()) finish(bytes.substr(from));
}

void readQuestions(machine::DosFile& file, const QuestionVisitor& visit) {
    std::string bytes;
    char buffer[4096];
    while (std::size_t n = machine::fileRead(buffer, sizeof buffer, file)) bytes.append(buffer, n);
    // The records' views point into this local buffer, so a visitor must copy what it keeps.
    readQuestionText(bytes, visit);
}

}  // namespace tvk::engine

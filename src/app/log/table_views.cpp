/*
 * Lays out the learner and question tables twice: as aligned text for a terminal, and as plain
 * UTF-8 cells. Both forms draw on the same small helpers for labels, clock times and wrong picks,
 * so a change there shows in both. The text views build everything in UTF-8, measure it in
 * terminal columns rather than bytes, and convert to the locale's encoding once, at the very end.
 * Colour is added after padding, as escape bytes would otherwise be counted as width.
 */
#include "app/log/table_views.h"

#include <algorithm>
#include <cstdio>

#include "app/log/label_text.h"
#include "host/core/terminal_encoding.h"
#include "text/text_conversion.h"

namespace tvk::app {

namespace {

constexpr std::size_t PicksShown = 3;
constexpr int QuestionColumns = 36;  // of a question's first line, at most
constexpr int NameColumns = 24;  // learners and labels are padded up to this

// The result is cut at 255 bytes, so text of unknown length, such as names and labels, is joined
// on outside. The values must match the pattern's types exactly, which is why callers cast to long
// long for %lld.
std::string format(const char* pattern, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

std::string paint(const LogStyle& style, const char* sgr, const std::string& text) {
    return style.colour ? std::string("\x1b[") + sgr + "m" + text + "\x1b[0m" : text;
}

// Text already wider than the column is returned whole, so a long name pushes the rest of its row
// to the right instead of losing its end.
std::string padded(const std::string& text, int columns) {
    int width = displayWidth(text);
    return width >= columns ? text : text + std::string(static_cast<std::size_t>(columns - width), ' ');
}

// Cut to `columns`, an ellipsis where something was cut.
std::string cut(const std::string& utf8, int columns) {
    if (displayWidth(utf8) <= columns) return utf8;
    std::string out;
    int width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t n = text::utf8SequenceLength(static_cast<unsigned char>(utf8[i]));
        std::string ch = utf8.substr(i, n);
        int w = displayWidth(ch);
        // One column is held back for the ellipsis: with 36 columns, text is kept up to 35. A
        // two-column character that would straddle that limit is dropped whole, leaving 34.
        if (width + w > columns - 1) break;
        out += ch;
        width += w;
        i += n;
    }
    return out + "…";
}

std::string clock(const engine::HistoryClock& t) {
    return format("%02d-%02d %02d:%02d", t.month, t.day, t.hour, t.minute);
}

// The placeholder is for the terminal; learnerCells and questionCells convert the label directly
// and do without it.
std::string labelShown(const std::string& sjis) { return sjis.empty() ? "(ラベルなし no label)" : labelUtf8(sjis); }

// No percent sign, so that the workbook can store the cell as a number: 66.67 gives 66.7.
std::string tenths(double v) { return format("%.1f", v); }

// The choice a wrong key named, where the problem file is known and the key names one.
std::string choiceOf(const DrillQuestions& drill, int question, char key) {
    if (!drill.text || question < 1 || static_cast<std::size_t>(question) > drill.text->choices.size()) return {};
    const auto& choices = drill.text->choices[static_cast<std::size_t>(question) - 1];
    // Keys 1 to 9 are choices 0 to 8 and A to P are 9 to 24, so B gives 10. Any other key, Enter's
    // '-' among them, gives -1 and no text.
    int index = key >= '1' && key <= '9' ? key - '1' : key >= 'A' && key <= 'P' ? key - 'A' + 9 : -1;
    if (index < 0 || static_cast<std::size_t>(index) >= choices.size()) return {};
    return labelUtf8(choices[static_cast<std::size_t>(index)]);
}

std::string keyShown(char key) { return key == '-' ? "Enter" : std::string(1, key); }

// "2 かわ ×4, 3 うみ ×1"
std::string picksText(const DrillQuestions& drill, const QuestionTally& q) {
    std::string text;
    // Without a known choice text a pick still shows its key and count, as in "2 ×4".
    for (const auto& pick : mostPicked(q, PicksShown)) {
        std::string choice = choiceOf(drill, q.question, pick.key);
        text += (text.empty() ? "" : ", ") + keyShown(pick.key) + (choice.empty() ? "" : " " + choice) + " ×" +
                std::to_string(pick.times);
    }
    return text;
}

// Questions count from 1; a number outside the file, or no file at all, gives an empty text.
std::string firstLineOf(const DrillQuestions& drill, int question) {
    if (!drill.text || question < 1 || static_cast<std::size_t>(question) > drill.text->firstLines.size()) return {};
    return labelUtf8(drill.text->firstLines[static_cast<std::size_t>(question) - 1]);
}

// Both separators count, so DOS and Unix paths each lose their directories.
std::string fileNameOf(const std::string& path) {
    std::size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}

}  // namespace

// Counts whole code points, not bytes: "学習者 learner" is 3×2 + 1 + 7 = 14 columns.
int displayWidth(const std::string& utf8) {
    int width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t n = text::utf8SequenceLength(static_cast<unsigned char>(utf8[i]));
        width += host::alwaysWide(host::firstCodePoint(std::string_view(utf8).substr(i, n))) ? 2 : 1;
        i += n;
    }
    return width;
}

std::string learnerLines(const LearnerTable& table, const LogStyle& style) {
    auto rows = table.rows();
    int learnerWidth = displayWidth("学習者 learner"), labelWidth = displayWidth("ドリル drill");
    for (const auto& r : rows) {
        // A column is at least as wide as its heading and grows with its contents up to
        // NameColumns.
        learnerWidth = std::max(learnerWidth, std::min(NameColumns, displayWidth(r.learner)));
        labelWidth = std::max(labelWidth, std::min(NameColumns, displayWidth(labelShown(r.label))));
    }
    std::string text = padded("学習者 learner", learnerWidth) + "  " + padded("ドリル drill", labelWidth) +
                       "  回数 runs  最高 best  最新 last  最終 last run\n";
    std::string previous;
    for (const auto& r : rows) {
        // The name is left blank when it repeats the row above, so it shows once per learner as
        // long as rows() keeps a learner's rows together.
        std::string who = r.learner == previous ? "" : r.learner;
        previous = r.learner;
        std::string line = padded(who, learnerWidth) + "  " + padded(labelShown(r.label), labelWidth) + "  ";
        // A row without a drill summary stands for a drill this learner has not run; r.drill must
        // not be read past this point without the check.
        if (!r.drill) {
            text += line + paint(style, "33", "  未実施 not done") + "\n";
            continue;
        }
        text += line +
                format("%9lld  %8.1f%%  %8.1f%%  %s", static_cast<long long>(r.drill->runs), r.drill->bestAccuracy,
                       r.drill->lastAccuracy, clock(r.drill->last).c_str()) +
                "\n";
    }
    text += format("学習者 %zu人 (%zu learners)、ドリル %zu (%zu drills)\n", table.learnerCount(), table.learnerCount(),
                   table.drillCount(), table.drillCount());
    return style.text(text);
}

std::string questionLines(const std::vector<DrillQuestions>& drills, const LogStyle& style) {
    std::string text;
    if (drills.empty()) text += "記録なし (no runs)\n";
    for (const auto& d : drills) {
        std::string source =
            d.text ? "  (" + fileNameOf(d.text->file) + ")" : "  (問題ファイルなし no problem file found)";
        text += paint(style, "1", labelShown(d.label)) + source + "\n";
        text += format("  回数 runs %lld\n", static_cast<long long>(d.runs));
        text += "    問  誤り missed    " + std::string(d.text ? padded("問題 question", QuestionColumns) + "  " : "") +
                "よく選ばれた誤り wrong picks most\n";
        // The count is formatted to its fixed width before it is painted: 3 missed of 12 gives "
        // 3/12  ", red because something was missed.
        for (const auto& q : d.questions) {
            std::string missed =
                format("%4lld/%-4lld", static_cast<long long>(q.missed), static_cast<long long>(q.runs));
            std::string line =
                format("  %4d  ", q.question) + (q.missed > 0 ? paint(style, "31", missed) : missed) + "       ";
            // The question column appears only with a problem file, matching the heading above;
            // cut first, then padded, it keeps the picks aligned.
            if (d.text) line += padded(cut(firstLineOf(d, q.question), QuestionColumns), QuestionColumns) + "  ";
            text += line + picksText(d, q) + "\n";
        }
    }
    return style.text(text);
}

TableCells learnerCells(const LearnerTable& table) {
    TableCells cells{{"learner", "label", "runs", "best_accuracy", "last_accuracy", "last_run", "done"},
                     {},
                     {false, false, true, true, true, false, false}};
    for (const auto& r : table.rows()) {
        std::string label = labelUtf8(r.label);
        if (!r.drill) {
            // Accuracies and date stay empty rather than 0, so that a drill not done cannot be
            // taken for a score of zero.
            cells.rows.push_back({r.learner, label, "0", "", "", "", "no"});
            continue;
        }
        cells.rows.push_back({r.learner, label, std::to_string(r.drill->runs), tenths(r.drill->bestAccuracy),
                              tenths(r.drill->lastAccuracy), clock(r.drill->last), "yes"});
    }
    return cells;
}

// One flat row per question, the label repeated on each, so that rows keep their meaning when
// sorted or filtered. The `numeric` flags follow the header's order.
TableCells questionCells(const std::vector<DrillQuestions>& drills) {
    TableCells cells{
        {"label", "question", "text", "runs", "missed", "wrong_picks"}, {}, {false, true, false, true, true, false}};
    for (const auto& d : drills)
        for (const auto& q : d.questions)
            cells.rows.push_back({labelUtf8(d.label), std::to_string(q.question), firstLineOf(d, q.question),
                                  std::to_string(q.runs), std::to_string(q.missed), picksText(d, q)});
    return cells;
}

}  // namespace tvk::app

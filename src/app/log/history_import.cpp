/*
 * Rewrites the lines of a history or question file in the drill's own form, so that a file
 * re-encoded by an editor can still be added. A reader passes each record to takeRecord, which
 * brings the label to Shift-JIS and rebuilds the line from its fields; a line that fails is noted
 * by number instead of copied. importHistoryFile runs both readers over the same bytes and decides
 * from their counts which kind of file it is. The report then puts those counts into words.
 */
#include "app/log/history_import.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

#include "engine/history_reader.h"
#include "engine/question_reader.h"
#include "text/text_conversion.h"

namespace tvk::app {

namespace {

using text::Encoding;

// char may be signed, so without the cast a byte such as 0x82 would be negative and pass as ASCII.
bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// A label as the drill writes it: Shift-JIS. A UTF-8 label (a file saved by an editor) is
// converted; one valid UTF-8 is read as UTF-8 first, since Japanese in UTF-8 is also valid
// Shift-JIS byte for byte (as mojibake) while Shift-JIS is almost never valid UTF-8.
std::optional<std::string> sjisLabel(std::string_view label) {
    // ASCII reads the same in both encodings, so such a label, or an empty one, needs no
    // conversion.
    if (isAscii(label)) return std::string(label);
    // Converting UTF-8 to itself changes nothing and serves only as a validity test.
    if (text::convertText(label, Encoding::Utf8, Encoding::Utf8).ok) {
        text::Converted sjis = text::convertText(label, Encoding::Utf8, Encoding::Cp932);
        if (sjis.ok) return sjis.text;
        // A valid UTF-8 label with a character Shift-JIS lacks, such as an emoji, is given up
        // here. Trying it as Shift-JIS next could store it as mojibake.
        return std::nullopt;
    }
    if (text::convertText(label, Encoding::Cp932, Encoding::Utf8).ok) return std::string(label);
    return std::nullopt;
}

// The record rebuilt from its columns: a well-formed line reads back to these same bytes.
std::string recordLine(const engine::HistoryRecord& r, const std::string& label) {
    // Clock fields are padded with blanks and counts with zeros: 3 June, 9:05 becomes " 6 3 9 5"
    // and 75 seconds "075". The widths are minimums, so 1000 seconds takes four digits.
    char head[64];
    std::snprintf(head, sizeof head, "%2d%2d%2d%2d,%2d%2d%2d%2d,%03lld%03lld%03lld%03lld%03lld ", r.start.month,
                  r.start.day, r.start.hour, r.start.minute, r.end.month, r.end.day, r.end.hour, r.end.minute,
                  static_cast<long long>(r.seconds), static_cast<long long>(r.questions),
                  static_cast<long long>(r.right), static_cast<long long>(r.wrong), static_cast<long long>(r.cells));
    return head + label + "\r\n";
}

// The question line rebuilt from what its reader read, as the drill writes it.
std::string questionLine(const engine::QuestionRecord& r, const std::string& label) {
    char head[32];
    std::snprintf(head, sizeof head, "%2d%2d%2d%2d,%2d%2d%2d%2d,%03d", r.start.month, r.start.day, r.start.hour,
                  r.start.minute, r.end.month, r.end.day, r.end.hour, r.end.minute, static_cast<int>(r.items.size()));
    std::string line = head;
    // Question 12 with wrong keys "ab", more keys than were kept and 7 seconds becomes "
    // 12/ab+/7"; with no wrong keys it is " 12//7".
    for (const auto& item : r.items)
        line += ' ' + std::to_string(item.question) + '/' + std::string(item.wrongKeys) + (item.moreKeys ? "+" : "") +
                '/' + std::to_string(item.seconds);
    return line + ' ' + label + "\r\n";
}

// Each record's label in Shift-JIS, else the line named: the lines a reader passes over named.
template <class Record>
void takeRecord(ImportedRecords& out, const std::string& name, const Record& r,
                std::string (*rebuilt)(const Record&, const std::string&)) {
    // Damage is tested first, so a line lands in just one of the three counts: damaged,
    // unconvertible or added.
    if (!r.wellFormed) {
        out.damaged.add(name, r.lineNumber);
        return;
    }
    std::optional<std::string> label = sjisLabel(r.label);
    if (!label) {
        out.unconvertible.add(name, r.lineNumber);
        return;
    }
    out.records += rebuilt(r, *label);
    ++out.added;
}

// drillq.dat, drillq-aki.dat, DRILLQ.DAT, drillq (1).dat: the stem before the learner's name
bool namedAsQuestions(const std::string& name) {
    // With no folder in the name, find_last_of gives npos, and adding 1 wraps it to 0, so the
    // whole name is kept.
    std::string base = name.substr(name.find_last_of("/\\") + 1);
    std::string stem = "drillq";
    if (base.size() < stem.size()) return false;
    // Only the file's side is lowered, as the stem is lower case already. A letter straight after
    // the stem means another word: "drillq-aki.dat" passes, "drillquiz.dat" does not.
    return std::equal(stem.begin(), stem.end(), base.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }) &&
           (base.size() == stem.size() || !std::isalpha(static_cast<unsigned char>(base[stem.size()])));
}

std::string places(const DamagedLines& lines) {
    std::string text;
    for (const auto& place : lines.named()) text += (text.empty() ? "" : ", ") + place;
    // Only some places may be kept by name while count() covers them all: 8 lines with 5 named end
    // in "and 3 more".
    auto rest = static_cast<long long>(lines.count() - static_cast<std::int64_t>(lines.named().size()));
    if (rest > 0) text += " ほか" + std::to_string(rest) + "行 (and " + std::to_string(rest) + " more)";
    return text;
}

}  // namespace

// The name serves only to say where a line left out came from; the bytes are already in memory.
ImportedRecords importRecords(std::string_view bytes, const std::string& name) {
    ImportedRecords out;
    engine::readHistoryText(bytes, [&](const engine::HistoryRecord& r) { takeRecord(out, name, r, recordLine); });
    return out;
}

ImportedRecords importQuestionLines(std::string_view bytes, const std::string& name) {
    ImportedRecords out;
    out.kind = ImportedKind::Questions;
    engine::readQuestionText(bytes, [&](const engine::QuestionRecord& r) { takeRecord(out, name, r, questionLine); });
    return out;
}

ImportedRecords importHistoryFile(std::string_view bytes, const std::string& name) {
    ImportedRecords history = importRecords(bytes, name);
    ImportedRecords questions = importQuestionLines(bytes, name);
    // Lines with an unconvertible label count as well, since the reader did understand them.
    // Damaged lines do not, as they say nothing for that kind of file.
    auto runs = [](const ImportedRecords& r) { return r.added + r.unconvertible.count(); };
    if (runs(questions) != runs(history)) return runs(questions) > runs(history) ? questions : history;
    // On a tie, as with an empty file where both counts are 0, the file's name decides, and
    // history is the fallback.
    return namedAsQuestions(name) ? questions : history;
}

std::string importReport(const ImportedRecords& imported, const LogStyle& style) {
    auto n = std::to_string(imported.added);
    // Only the English half of the message has a singular form.
    bool one = imported.added == 1;
    std::string report = imported.kind == ImportedKind::Questions
                             ? style.text("問題ごとの記録に " + n + " 件を加えました (" + n + (one ? " run" : " runs") +
                                          " added to the question results)\n")
                             : style.text("学習履歴に " + n + " 件を加えました (" + n + (one ? " record" : " records") +
                                          " added to the history)\n");
    if (imported.damaged.count() > 0) report += damagedLine(imported.damaged, style);
    if (imported.unconvertible.count() > 0) {
        auto m = std::to_string(imported.unconvertible.count());
        report += style.text("シフトJISにできない名前の記録 " + m + "行を加えませんでした (" + m +
                             " with a label that has no Shift-JIS form left out): " + places(imported.unconvertible)) +
                  "\n";
    }
    return report;
}

// Labels are not converted here, so for the same bytes this can exceed the `added` of
// importRecords by the number of unconvertible lines.
std::int64_t countRuns(std::string_view bytes) {
    std::int64_t runs = 0;
    engine::readHistoryText(bytes, [&](const engine::HistoryRecord& r) { runs += r.wellFormed ? 1 : 0; });
    return runs;
}

}  // namespace tvk::app

#pragma once
// One fuzz case of the history reader: the bytes as drilllog.dat, summed by the file reader
// and by the text reader, both checked against a plain model of the fixed columns, then
// shown in the status panel. Shared by the fuzz target and the test that replays its finds.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/history.h"
#include "engine/question_reader.h"
#include "machine/dos_services.h"
#include "platform/console.h"
#include "support/emulated_pc.h"

namespace tvk::test {

namespace fuzz_history_detail {

// atoi over exactly three columns, as the record's reader takes them.
inline std::int64_t column(std::string_view line, std::size_t from) {
    std::string_view f = from < line.size() ? line.substr(from, 3) : std::string_view();
    std::size_t i = 0;
    while (i < f.size() && (f[i] == ' ' || f[i] == '\t' || f[i] == '\v' || f[i] == '\f' || f[i] == '\r')) ++i;
    bool negative = false;
    if (i < f.size() && (f[i] == '+' || f[i] == '-')) negative = f[i++] == '-';
    std::int64_t v = 0;
    for (; i < f.size() && f[i] >= '0' && f[i] <= '9'; ++i) v = v * 10 + (f[i] - '0');
    return negative ? -v : v;
}

// Lines are cut at LF, at CRs (all those before a LF as one cut, each other one a cut of its
// own) and at an end-of-file mark that follows some text.
inline engine::HistorySums model(std::string_view bytes) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '\r') {
            std::size_t end = i;
            while (end < bytes.size() && bytes[end] == '\r') ++end;
            bool beforeLf = end < bytes.size() && bytes[end] == '\n';
            for (std::size_t k = i; k < (beforeLf ? i : end); ++k) lines.emplace_back();
            i = end - 1;
            continue;
        }
        if (c == '\n' || (c == '\x1A' && !lines.back().empty())) {
            lines.emplace_back();
        } else if (c != '\x1A') {
            lines.back() += c;
        }
    }
    engine::HistorySums sums;
    for (const auto& line : lines) {
        std::int64_t seconds = column(line, 18), right = column(line, 24), wrong = column(line, 27);
        sums.totalSeconds += seconds;
        sums.rightCount += right;
        sums.wrongCount += wrong;
        if (right + wrong != 0) sums.speedSeconds += seconds;
    }
    return sums;
}

inline bool same(const engine::HistorySums& a, const engine::HistorySums& b) {
    return a.totalSeconds == b.totalSeconds && a.rightCount == b.rightCount && a.wrongCount == b.wrongCount &&
           a.speedSeconds == b.speedSeconds;
}

}  // namespace fuzz_history_detail

// Empty when the readers agree and the panel is drawn, else what broke.
inline std::string runHistoryCase(EmulatedPc& emu, const std::filesystem::path& dir, std::string_view bytes) {
    using namespace fuzz_history_detail;
    engine::HistorySums expected = model(bytes);
    if (!same(engine::sumHistoryText(bytes), expected)) return "sumHistoryText differs from the column model";
    // the question file's reader cuts the same bytes into the same lines
    std::int64_t historyLines = 0, questionLines = 0;
    engine::readHistoryText(bytes, [&](const engine::HistoryRecord& r) { historyLines = r.lineNumber; });
    engine::readQuestionText(bytes, [&](const engine::QuestionRecord& r) { questionLines = r.lineNumber; });
    if (historyLines != questionLines) return "the question reader cuts lines otherwise than the history reader";

    std::ofstream(dir / engine::HistoryFileName, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    {
        machine::FileHandle file = engine::openHistory(engine::HistoryFileName);
        if (!file) return "drilllog.dat did not open";
        bool agree = same(engine::readHistorySums(*file), expected);
        machine::fileClose(file);
        if (!agree) return "readHistorySums differs from the column model";
    }

    emu.pc->console().reset();
    emu.pc->screen().clear();
    engine::showHistoryTotals();
    const auto& screen = emu.pc->screen();
    if (screen.cursorRow < 0 || screen.cursorRow > platform::TextScreen::Rows || screen.cursorCol < 0 ||
        screen.cursorCol >= platform::TextScreen::Cols)
        return "the cursor left the screen";
    if (emu.pc->console().colour() != 0) return "the panel left its colour on";
    return "";
}

}  // namespace tvk::test

/*
 * Turns summaries already gathered from the history into text for a person; nothing here reads a
 * log. The blocks are composed as UTF-8, coloured through paint(), and converted as a whole by
 * style.text just before they are returned. Text that carries paths differs: it is joined on
 * outside that conversion, because a path is already in the locale's encoding and a second pass
 * could garble it.
 */
#include "app/log/view.h"

#include <algorithm>
#include <cstdio>

#include "app/log/block_chart.h"
#include "app/log/label_text.h"

namespace tvk::app {

namespace {

constexpr int DayBarWidth = 30;

// Holds 255 bytes and cuts what goes beyond, and a kanji takes three bytes in UTF-8. Labels, paths
// and charts, which have no fixed length, are therefore joined on outside it.
std::string format(const char* pattern, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

// Hours are not wrapped into days: 3725 gives 1:02:05 and 90000 gives 25:00:00.
std::string duration(std::int64_t seconds) {
    auto s = static_cast<long long>(seconds);
    return format("%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
}

std::string paint(const LogStyle& style, const char* sgr, const std::string& text) {
    return style.colour ? std::string("\x1b[") + sgr + "m" + text + "\x1b[0m" : text;
}

std::string plural(std::int64_t n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

}  // namespace

std::string drillBlock(const DrillSummary& drill, const LogStyle& style, std::string_view indent) {
    std::string in(indent);
    std::string label = drill.label.empty() ? "(ラベルなし no label)" : labelUtf8(drill.label);
    std::string cellNote;
    if (drill.accuracy.runsPerCell() > 1) {
        auto n = static_cast<long long>(drill.accuracy.runsPerCell());
        cellNote = format("  1マス%lld回 (%lld runs a cell)", n, n);
    }
    auto speedCells = drill.speed.cells();
    // max_element on an empty range returns end(), which must not be dereferenced, hence the 0.
    double topSpeed = speedCells.empty() ? 0 : *std::max_element(speedCells.begin(), speedCells.end());
    std::string text = in + paint(style, "1", label) + "\n";
    text += in + format("  回数 runs %lld   時間 time %s   問題数 questions %lld\n", static_cast<long long>(drill.runs),
                        duration(drill.seconds).c_str(), static_cast<long long>(drill.questions));
    // over all runs as the drill's own panel shows them, beside the last run and the best
    engine::RunFigures overall = drill.overall();
    text += in + "                      全体 all   最新 last   最高 best\n";
    text += in + format("  正解率 accuracy %11.1f%% %10.1f%% %10.1f%%\n", overall.accuracy, drill.lastAccuracy,
                        drill.bestAccuracy);
    // A space stands where the accuracy row has its % sign, so the digits of both rows line up.
    text += in + format("  速度 speed      %11.1f  %10.1f  %10.1f   正解/分 right picks/min\n", overall.speed,
                        drill.lastSpeed, drill.bestSpeed);
    // Accuracy is drawn against a fixed 100, so drills can be compared with each other; speed is
    // drawn against this drill's own peak and shows only its own course.
    text +=
        in + "  正解率 " + paint(style, "32", sparkline(drill.accuracy.cells(), 100.0, style.blocks)) + cellNote + "\n";
    text += in + "  速度   " + paint(style, "36", sparkline(speedCells, topSpeed, style.blocks)) + "\n";
    return style.text(text);
}

std::string dayLines(const DayTable& days, const LogStyle& style) {
    std::int64_t top = 0, runs = 0, seconds = 0;
    // A first pass for the totals and the longest day, since no bar can be scaled before the
    // longest is known.
    for (const auto& [key, day] : days.days()) {
        top = std::max(top, day.seconds);
        runs += day.runs;
        seconds += day.seconds;
    }
    // Only the last key is looked at, which relies on the days running in ascending order. A
    // history that stays in year 0 gets no year headings.
    bool years = !days.days().empty() && days.days().rbegin()->first.year > 0;
    std::string text;
    // No key's year matches -1, so year 0 gets its heading too, printed as year 1.
    int year = -1;
    for (const auto& [key, day] : days.days()) {
        if (years && key.year != year) {
            year = key.year;
            text += paint(style, "1", format("%d年目 (year %d)", year + 1, year + 1)) + "\n";
        }
        text += format("%02d-%02d       回数 runs %5lld   時間 time %9s  ", key.month, key.day,
                       static_cast<long long>(day.runs), duration(day.seconds).c_str());
        text += paint(style, "32",
                      bar(static_cast<double>(day.seconds), static_cast<double>(top), DayBarWidth, style.blocks)) +
                "\n";
    }
    text += format("合計 total  回数 runs %5lld   時間 time %9s\n", static_cast<long long>(runs),
                   duration(seconds).c_str());
    return style.text(text);
}

std::string fileHeading(const std::string& path, const LogStyle& style) {
    return (style.colour ? "\x1b[1;4m" + path + "\x1b[0m" : path) + "\n";
}

std::string noRunsLine(const LogStyle& style) { return style.text("記録なし (no runs)\n"); }

std::string damagedLine(const DamagedLines& damaged, const LogStyle& style) {
    if (damaged.count() == 0) return style.text("壊れた行なし (no damaged lines)\n");
    auto n = static_cast<long long>(damaged.count());
    std::string places;
    for (const auto& place : damaged.named()) places += (places.empty() ? "" : ", ") + place;
    // The size is made signed before the subtraction. With 5 damaged lines and 3 of them named,
    // rest is 2 and the list ends in "and 2 more"; with all named, nothing is added.
    auto rest = static_cast<long long>(damaged.count() - static_cast<std::int64_t>(damaged.named().size()));
    if (rest > 0) places += format(" ほか%lld行 (and %lld more)", rest, rest);
    // the places hold the paths as given, already in the locale's encoding
    return paint(style, "33",
                 style.text(format("壊れた行 %lld行を飛ばした (%s skipped): ", n, plural(n, "damaged line").c_str())) +
                     places) +
           "\n";
}

}  // namespace tvk::app

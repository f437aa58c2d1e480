/*
 * Loads a problem file through the engine's shared state and copies out its label, first lines and
 * choices, so the result does not depend on that state afterwards. The state is reset before each
 * load, which also discards whatever drill was loaded before. Records lie one after another, each
 * led by its own length, and a zero length ends the walk.
 */
#include "app/log/drill_text.h"

#include <string_view>

#include "engine/problem_file.h"
#include "engine/start_up.h"
#include "machine/dos_services.h"
#include "screen/drill_state.h"

namespace tvk::app {

namespace {

// The length byte counts itself, the text and one closing byte. A length of 6 means text in bytes
// 1 to 4 and the next record at 6; a length below 2 would wrap the subtraction.
std::string_view textOf(const unsigned char* record) {
    std::string_view text(reinterpret_cast<const char*>(record + 1), record[0] - 2u);
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    return text;
}

// The numbered choices of a choice line, cut as the drill cuts them at the delimiter.
std::vector<std::string> choicesOf(std::string_view line) {
    // The first character marks the line and is skipped. With ';' as delimiter, "#red;blue" gives
    // "red" and "blue", and "#red;" gives "red" and an empty choice.
    std::vector<std::string> out;
    auto delimiter = static_cast<char>(screen::delimiterChar);
    if (line.size() > 1 && line[1] == delimiter) return out;  // free form
    for (std::size_t at = 1; at <= line.size() && out.size() < screen::ChoiceSlots;) {
        std::size_t end = line.find(delimiter, at);
        if (end == std::string_view::npos) end = line.size();
        out.emplace_back(line.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

}  // namespace

std::optional<DrillText> readDrillText(const std::string& path) {
    screen::resetDrillState();
    engine::resetStartUp();
    engine::resetProblemFile();
    engine::problemFile = machine::fileOpen(path.c_str(), "rb");
    if (!engine::problemFile) return std::nullopt;
    int count = engine::loadProblemFile();
    engine::problemFile = nullptr;
    if (count <= 0) return std::nullopt;
    DrillText drill;
    drill.file = path;
    std::string_view label = screen::labelLine();
    if (!label.empty() && label.back() == '\n') label.remove_suffix(1);
    drill.label = label;
    for (int q = 1; q <= count; ++q) {
        const unsigned char* record = engine::questionRecord(q);
        drill.firstLines.emplace_back(textOf(record));
        while (record[0] != 0 && !screen::isChoiceLine(record)) record += record[0];
        // A question without a choice line still gets an empty list, so both vectors keep question
        // q at q - 1.
        drill.choices.push_back(record[0] != 0 ? choicesOf(textOf(record)) : std::vector<std::string>{});
    }
    return drill;
}

}  // namespace tvk::app

// A question laid out on the emulated screen to learn the rows it takes. The screen is first
// filled with a mark that no output leaves behind, so every cell written shows, wraps included.
#include <algorithm>

#include "check/passes.h"
#include "machine/machine_mode.h"
#include "platform/pc.h"
#include "screen/drill_state.h"
#include "screen/screen_layout.h"

namespace tvk::check {

namespace {
using platform::Cell;
using platform::TextScreen;

const Cell Untouched{0, platform::CellPart::Single, 0, true, 15};

int lowestWrittenRow(const TextScreen& screen) {
    for (int row = TextScreen::Rows - 1; row >= 0; --row)
        for (int col = 0; col < TextScreen::Cols; ++col)
            if (!(screen.at(row, col) == Untouched)) return row;
    return 0;
}

bool isChoiceLine(const unsigned char* record) {
    return record[1] == screen::delimiterChar;
}

// Rows below the screen are dropped by the console, so the places count too.
int lowestPlacedRow(const QuestionView& view, int rowHeight) {
    int lowest = screen::questionRow(view.lastTextLine);
    if (view.freeForm) {
        unsigned char* p = view.firstTextLine;
        while (!isChoiceLine(p)) p = screen::nextRecord(p);
        int lines = 0;
        for (; isChoiceLine(p); p = screen::nextRecord(p)) ++lines;
        lowest = std::max(lowest, screen::questionRow(view.lastTextLine + 1) + lines - 1);
    } else {
        for (const auto& box : screen::ChoiceTable)
            if (box.key != 0) lowest = std::max(lowest, box.y / rowHeight);
    }
    return lowest;
}
}  // namespace

LaidOutQuestion layOutOnBothForms(unsigned char* firstTextLine) {
    auto& pc = platform::pc();
    const auto savedMode = machine::MachineMode;
    const auto savedPcMode = pc.machineMode();
    LaidOutQuestion out;
    for (std::uint16_t mode : {machine::PcAtBit, machine::Pc98Bit}) {
        machine::MachineMode = mode;
        pc.setMachineMode(mode);
        pc.screen().cells.fill(Untouched);
        for (auto& box : screen::ChoiceTable) box = screen::ChoiceBox{};
        screen::storeCursor = firstTextLine;
        out.view = showQuestion();
        int rowHeight = (mode & machine::PcAtBit) ? screen::PcAtRowPixels : screen::Pc98RowPixels;
        out.lowestRow = std::max({out.lowestRow, lowestWrittenRow(pc.screen()), lowestPlacedRow(out.view, rowHeight)});
    }
    machine::MachineMode = savedMode;
    pc.setMachineMode(savedPcMode);
    pc.screen().clear();
    return out;
}

}  // namespace tvk::check

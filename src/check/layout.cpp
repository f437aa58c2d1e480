// A question laid out on the emulated screen to learn the rows it takes. The screen is first
// filled with a mark that no output leaves behind, so every cell written shows, wraps included.
// The drill lays a question out from its cursor and its machine form: both are set here for
// the layout alone and given back, whatever happens.
#include <algorithm>
#include <array>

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

// What the layout changes of the drill's state, kept and put back.
class DrillStateKept {
public:
    DrillStateKept()
        : mode_(machine::MachineMode), pcMode_(platform::pc().machineMode()), cursor_(screen::storeCursor) {
        std::copy(std::begin(screen::ChoiceTable), std::end(screen::ChoiceTable), boxes_.begin());
    }
    ~DrillStateKept() {
        machine::MachineMode = mode_;
        platform::pc().setMachineMode(pcMode_);
        screen::storeCursor = cursor_;
        std::copy(boxes_.begin(), boxes_.end(), std::begin(screen::ChoiceTable));
        platform::pc().screen().clear();
    }
    DrillStateKept(const DrillStateKept&) = delete;
    DrillStateKept& operator=(const DrillStateKept&) = delete;

private:
    std::uint16_t mode_;
    std::uint16_t pcMode_;
    unsigned char* cursor_;
    std::array<screen::ChoiceBox, screen::ChoiceSlots> boxes_;
};

int lowestWrittenRow(const TextScreen& screen) {
    for (int row = TextScreen::Rows - 1; row >= 0; --row)
        for (int col = 0; col < TextScreen::Cols; ++col)
            if (!(screen.at(row, col) == Untouched)) return row;
    return 0;
}

// Rows below the screen are dropped by the console, so the places count too.
int lowestPlacedRow(const LaidOutQuestion& laid, Record first, int rowHeight) {
    const QuestionView& view = laid.view;
    int lowest = screen::questionRow(view.lastTextLine);
    if (view.freeForm) {
        Record p = first;
        while (!isChoiceLine(p)) p = recordAfter(p);
        int lines = 0;
        for (; isChoiceLine(p); p = recordAfter(p)) ++lines;
        lowest = std::max(lowest, screen::questionRow(view.lastTextLine + 1) + lines - 1);
    } else {
        for (const auto& choice : laid.choices)
            if (choice.key != 0) lowest = std::max(lowest, choice.y / rowHeight);
    }
    return lowest;
}

void takeChoices(LaidOutQuestion& laid) {
    for (int k = 0; k < screen::ChoiceSlots; ++k) {
        const auto& box = screen::ChoiceTable[k];
        laid.choices[static_cast<std::size_t>(k)] = {box.x, box.y, box.key, screen::choiceText[k]};
    }
}
}  // namespace

LaidOutQuestion layOutOnBothForms(Record firstTextLine) {
    auto& pc = platform::pc();
    DrillStateKept kept;
    LaidOutQuestion out;
    for (std::uint16_t mode : {machine::PcAtBit, machine::Pc98Bit}) {
        machine::MachineMode = mode;
        pc.setMachineMode(mode);
        pc.screen().cells.fill(Untouched);
        for (auto& box : screen::ChoiceTable) box = screen::ChoiceBox{};
        screen::storeCursor = screen::LineStore.data() + (firstTextLine - screen::LineStore.data());
        out.view = showQuestion();
        takeChoices(out);
        int rowHeight = (mode & machine::PcAtBit) ? screen::PcAtRowPixels : screen::Pc98RowPixels;
        out.lowestRow =
            std::max({out.lowestRow, lowestWrittenRow(pc.screen()), lowestPlacedRow(out, firstTextLine, rowHeight)});
    }
    return out;
}

}  // namespace tvk::check

/*
 * Draws a row of cells and fills each one when the last of its questions is done. Drawing the
 * empty bar records the question count, the cell count and how many questions each cell stands
 * for; later fills count these down. A fill therefore depends on the last empty draw and needs the
 * same row and column.
 */
#include "screen/progress_bar.h"

#include <algorithm>
#include <vector>

#include "machine/console_output.h"
#include "machine/kit.h"
#include "machine/sjis.h"
#include "screen/screen_layout.h"

namespace tvk::screen {

using namespace machine;

int progressCount = 0;

namespace {
constexpr int WideStyleBelow = 35;  // from 35 questions on, one-column cells

// Questions of each cell not yet done, for the bar drawn last.
std::vector<int> undoneInCell;
std::vector<bool> questionDone;
int barCells = 0;

int cellWidth() { return progressCount < WideStyleBelow ? 2 : 1; }
// With 100 questions on 70 cells, question 2 gives 70 / 100 = cell 0, question 3 gives 140 / 100 =
// cell 1 and question 100 gives cell 69.
int cellOf(int question) { return static_cast<int>(static_cast<long long>(question - 1) * barCells / progressCount); }

void drawEmpty(int column, int row, int value) {
    locate(row, column);
    // Must be set before cellWidth and cellOf run, as both read it.
    progressCount = value;
    barCells = std::clamp(std::min(value, (ScreenColumns - column) / cellWidth()), 0, std::max(value, 0));
    undoneInCell.assign(static_cast<std::size_t>(barCells), 0);
    questionDone.assign(static_cast<std::size_t>(std::max(value, 0)), false);
    for (int q = 1; q <= value; ++q) ++undoneInCell[static_cast<std::size_t>(cellOf(q))];
    dosPrintf("\x1b[%dm", 31);
    const char* empty = progressCount < WideStyleBelow ? sjis("□") : "+";
    for (int i = 0; i < barCells; ++i) putString(empty);
}

void fill(int column, int row, int question) {
    // Only the questions of the bar drawn last have a cell.
    if (question < 1 || question > static_cast<int>(questionDone.size()) || barCells == 0) return;
    int cell = cellOf(question);
    // A question reported twice counts once; otherwise its cell would fill too early.
    if (!questionDone[static_cast<std::size_t>(question - 1)]) {
        questionDone[static_cast<std::size_t>(question - 1)] = true;
        --undoneInCell[static_cast<std::size_t>(cell)];
    }
    if (undoneInCell[static_cast<std::size_t>(cell)] > 0) return;
    locate(row, column + cellWidth() * cell);
    dosPrintf("\x1b[%dm", 34);
    putString(progressCount < WideStyleBelow ? sjis("■") : "*");
}
}  // namespace

void drawProgressBar(int mode, int column, int row, int value) {
    if (mode == 0) {
        drawEmpty(column, row, value);
    } else if (mode == 1) {
        fill(column, row, value);
    } else {
        return;
    }
    dosPrintf("\x1b[%dm", 0);
}

void resetProgressBar() {
    progressCount = 0;
    barCells = 0;
    undoneInCell.clear();
    questionDone.clear();
}

}  // namespace tvk::screen

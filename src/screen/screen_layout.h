#pragma once
// The drill's screen map, in 0-based rows and columns: where the drill writes, and what the
// author's checker measures a problem file against.
#include "platform/display.h"

namespace tvk::screen {

constexpr int ScreenRows = platform::ScreenRows;
constexpr int ScreenColumns = platform::ScreenCols;
constexpr int LastColumn = ScreenColumns - 1;

// The header: the title on the top row, the /T instruction two rows below, both from this
// column; the key legend on the row below the instruction.
constexpr int TitleRow = 0;
constexpr int InstructionRow = 2;
constexpr int LegendRow = 3;
constexpr int HeaderColumn = 5;

// The status panel at the top right, rows 0 to 4: written after the header, it covers what
// the title and the instruction put there. So both have the room up to it.
constexpr int PanelColumn = 64;
constexpr int PanelColumns = 14;
constexpr int HeaderRoom = PanelColumn - HeaderColumn;

// The question area: text line i on row 2i + 5 from the margin column, the choices below.
constexpr int FirstQuestionRow = 5;
constexpr int LastQuestionRow = 20;
constexpr int questionRow(int textLine) { return 2 * textLine + FirstQuestionRow; }

// The progress bar: one cell per question from its first cell; one-column cells fill the
// row up to the right edge.
constexpr int ProgressBarRow = 21;
constexpr int ProgressBarColumn = 10;
constexpr int ProgressBarCells = ScreenColumns - ProgressBarColumn;

// The row of the closing accuracy line, blanked before every question.
constexpr int ClosingLineRow = 22;

// The prompt field: "入力！", the echo of each key, the texts between questions.
constexpr int PromptRow = 23;
constexpr int PromptColumn = 45;

// A choice's text holds this many bytes; a longer one is cut.
constexpr int ChoiceTextBytes = 79;

// The pixel height of a text row, by which the choice boxes are placed and hit.
constexpr int PcAtRowPixels = platform::PcAtCellHeight;
constexpr int Pc98RowPixels = platform::Pc98CellHeight;

}  // namespace tvk::screen

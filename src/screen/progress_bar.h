#pragma once
// The row of one cell per question; a question's cell is filled when it is done.
namespace tvk::screen {

// The question count the empty bar was drawn for.
extern int progressCount;

// Mode 0 draws the bar empty for `value` questions from (row, column); mode 1 fills the
// cell of question `value`.
//
// When the questions do not fit between the column and the screen's right edge, each cell
// stands for a run of consecutive questions and is filled once all of them are done.
void drawProgressBar(int mode, int column, int row, int value);

// Program-start values.
void resetProgressBar();

}  // namespace tvk::screen

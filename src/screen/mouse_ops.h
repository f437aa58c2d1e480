#pragma once
// The drill's operations over the PC/AT mouse driver, one driver call each.
namespace tvk::screen {

// 1 once the set-up found a driver; 0 from program start.
extern int mouseInstalled;

int mouseReset();
void mouseShowCursor();
int mouseGetX();
int mouseGetY();
int mouseGetButtons();
void mouseSetRange(int x1, int y1, int x2, int y2);
void mouseSetPosition(int x, int y);

// Program-start values.
void resetMouseOps();

}  // namespace tvk::screen

#pragma once
// A question put on the screen as the drill loop puts it before it asks the first blank:
// the blanks found, the margin chosen, the choices laid out and the text lines written.
#include "engine/blank_list.h"

namespace tvk::engine {

struct QuestionView {
    unsigned char* firstTextLine = nullptr;
    int lastTextLine = 0;  // 0-based index within the question
    int margin = 0;  // column of the text lines: 0, 5 or 10
    bool freeForm = false;
    BlankList blanks;
};

// The margin band of a question whose longest text line has this many bytes, newline included.
int questionMargin(int longest);

// storeCursor stands on the question's first text line (seekQuestion); it is left on the
// first choice line. Writes over what the screen holds, without blanking it first.
QuestionView showQuestion();

}  // namespace tvk::engine

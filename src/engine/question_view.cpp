/*
 * Draws one question in two walks over its records. The first measures the text lines and collects
 * their blanks, since the margin depends on the longest line; the choices are then laid out, and
 * the second walk writes the text lines.
 */
#include "engine/question_view.h"

#include "engine/choice_layout.h"
#include "machine/console_output.h"
#include "machine/kit.h"
#include "screen/drill_state.h"
#include "screen/screen_layout.h"

namespace tvk::engine {

using namespace machine;
using namespace screen;

// A line of exactly 65 bytes falls between the bands; it takes the band below it, where it
// still ends by column 73.
int questionMargin(int longest) {
    if (longest > 73) return 0;
    if (longest >= 66) return 5;
    return 10;
}

QuestionView showQuestion() {
    QuestionView view;
    view.firstTextLine = storeCursor;
    int longest = 0;
    int i = 0;
    for (;;) {
        // A record's length counts its length byte and closing NUL, hence the 2.
        int n = *storeCursor - 2;
        findBlanks(recordText(storeCursor), n, i, view.blanks);
        if (n > longest) longest = n;
        storeCursor = nextRecord(storeCursor);
        // Tested only after a step, so the first record is taken as text; checkQuestionShape
        // refuses files where it is not.
        if (isChoiceLine(storeCursor)) break;
        ++i;
    }
    view.lastTextLine = i;
    view.margin = questionMargin(longest);
    view.freeForm = static_cast<unsigned char>(recordText(storeCursor)[1]) == delimiterChar;
    if (view.freeForm) {
        showChoiceLines(i, view.margin + 2);
    } else {
        layoutChoices(i, view.margin + 2);
    }
    storeCursor = view.firstTextLine;
    for (int j = 0; j <= i; ++j) {
        locate(questionRow(j), view.margin);
        dosPrintf("%s", recordText(storeCursor));
        storeCursor = nextRecord(storeCursor);
    }
    return view;
}

}  // namespace tvk::engine

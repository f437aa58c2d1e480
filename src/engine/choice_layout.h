#pragma once
// The choices of a question: numbered choices cut from one line, labelled, flowed into rows
// and given hit boxes; or free-form choice lines written as they stand.

namespace tvk::engine {

// storeCursor stands on the question's first choice line (numbered form); it is left there.
// Fills the ChoiceTable and the choiceArea, writes the choices and confines the mouse to them.
void layoutChoices(int lastTextLine, int startColumn);

// storeCursor stands on the question's first choice line (free form); it is left on the
// answer line. Writes every choice line from its third byte and parks the mouse pointer.
void showChoiceLines(int lastTextLine, int startColumn);

}  // namespace tvk::engine

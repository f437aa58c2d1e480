#pragma once
// The checker's passes, each over what the loader leaves: the pieces it read, the roles of the
// file's lines, and, once it has loaded the file, the LineStore.
#include <array>
#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "check/checker.h"
#include "check/store_view.h"
#include "engine/problem_file.h"
#include "engine/problem_lines.h"
#include "engine/question_view.h"
#include "platform/printf_format.h"
#include "screen/drill_state.h"

namespace tvk::check {

// What the checker reads of the drill's loader and layout.
using engine::answerKeyFor;
using engine::BlankList;
using engine::checkQuestionShape;
using engine::LoadFault;
using engine::LoadFaultKind;
using engine::loadFaultMessage;
using engine::PieceRole;
using engine::pieceRoles;
using engine::ProblemLine;
using engine::QuestionView;
using engine::seekQuestion;
using engine::showQuestion;

class Findings {
public:
    // japanese is UTF-8 here; it is kept in Shift-JIS with the gloss behind it.
    void add(int lineNumber, const std::string& japanese, const std::string& english);
    void addSjis(int lineNumber, const std::string& japanese, const std::string& english,
                 const std::string& character = {});
    std::vector<CheckFinding> sorted() &&;

private:
    struct Entry {
        int lineNumber;
        std::string japanese;  // Shift-JIS
        std::string english;
        std::string character;  // UTF-8
    };
    std::vector<Entry> list_;
};

std::string format(const char* format, ...) TVK_PRINTF_FORMAT(1, 2);

// The loader's fault with its own message and a gloss.
void addLoadFault(const LoadFault& fault, Findings& findings);

// Whether the loader keeps a line of this text or drops it as a comment or directive.
bool isDroppedLine(std::string_view text);

// One role per file line, as the loader would give it if it took each line whole, with this
// delimiter (the drill's, unless told).
std::vector<PieceRole> lineRoles(const std::vector<ProblemLine>& pieces, int delimiter = screen::delimiterChar);

// Bytes, lengths and limits of the lines, whatever their place in the questions. Returns the
// first line that no longer fits the LineStore, 0 when all fit.
int checkLines(const std::vector<ProblemLine>& pieces, Findings& findings);

// A stretch of the file between faults of shape, where the questions stand as written: from
// the question that begins on firstLine (0: the file's first question) to the one whose answer
// line reaches endLine.
struct QuestionSpan {
    int firstLine = 0;
    int endLine = INT_MAX;
};

// Every fault of shape, not only the first: after one the check starts again behind the next
// answer line. Returns the spans without a fault. A file without questions is told which
// delimiter would give it some, when one would.
std::vector<QuestionSpan> checkShape(const std::vector<PieceRole>& roles, Findings& findings,
                                     int delimiterThatFits = 0);

// For a file without a choice line: the first other delimiter with which its questions stand
// in a sound shape; 0 for none.
int delimiterThatFits(const std::vector<ProblemLine>& pieces);

// The questions of the LineStore: blanks, answer keys, choices and the rows they take. Those of
// a load that succeeded, as seekQuestion finds them; or, when a fault failed the load, those
// that stand in the spans and were stored before endLine.
void checkLoadedQuestions(int questionCount, Findings& findings);
void checkQuestionsIn(const std::vector<QuestionSpan>& spans, int endLine, Findings& findings);

// The description of a byte at a key's place, for messages: Japanese and English.
std::string keyJapanese(unsigned char b);
std::string keyEnglish(unsigned char b);

// The question that begins at this record, laid out as the drill lays it out on PC/AT and on
// PC-98: the view and the numbered choices of the last form, and the lowest screen row that
// either form writes, or puts a text line or a choice on.
struct LaidChoice {
    int x = 0, y = 0;  // the choice's hit box, as the drill's table holds it
    int key = 0;  // 0: no such choice
    std::string text;  // Shift-JIS, as the drill cut it
};
struct LaidOutQuestion {
    QuestionView view;
    std::array<LaidChoice, screen::ChoiceSlots> choices;
    int lowestRow = 0;
};
LaidOutQuestion layOutOnBothForms(Record firstTextLine);

}  // namespace tvk::check

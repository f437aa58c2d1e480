// The shape of the questions, checked with the loader's own shape check over the file's lines,
// started again behind each fault so that one run shows them all.
#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

#include "check/passes.h"

namespace tvk::check {

namespace {

// The loader's question count: groups of consecutive lines that begin with the delimiter.
int choiceGroups(const std::vector<PieceRole>& roles) {
    int groups = 0;
    bool inGroup = false;
    for (const auto& r : roles) {
        if (r.choice && !inGroup) ++groups;
        inGroup = r.choice;
    }
    return groups;
}

// Where the check goes on after a fault at index i: behind the answer line of the next choice
// group, the one the fault belongs to. Nothing when no answer line follows.
std::optional<std::size_t> resumeAfter(const std::vector<PieceRole>& roles, std::size_t i) {
    std::size_t j = i;
    while (j < roles.size() && !(roles[j].kept && roles[j].choice)) ++j;
    while (j < roles.size() && (roles[j].choice || !roles[j].kept)) ++j;
    if (j >= roles.size()) return std::nullopt;
    return j + 1;
}

int keptLineBefore(const std::vector<PieceRole>& roles, std::size_t i) {
    while (i > 0)
        if (roles[--i].kept) return roles[i].lineNumber;
    return 0;
}

bool isFirstChoiceGroup(const std::vector<PieceRole>& roles, std::size_t i) {
    return std::none_of(roles.begin(), roles.begin() + static_cast<std::ptrdiff_t>(i),
                        [](const PieceRole& r) { return r.kept && r.choice; });
}

void addShapeFault(const LoadFault& fault, const std::vector<PieceRole>& roles, std::size_t at, Findings& findings) {
    if (fault.kind != LoadFaultKind::NoTextLine) {
        addLoadFault(fault, findings);
        return;
    }
    findings.addSjis(fault.lineNumber, loadFaultMessage(fault),
                     isFirstChoiceGroup(roles, at)
                         ? "a question without a text line; the file's first two lines are the title and the label"
                         : "a question without a text line, or the question before it without an answer line");
}

// Kept lines behind the last answer line belong to no question: the drill never shows them.
void checkTail(const std::vector<PieceRole>& roles, Findings& findings) {
    auto nextKept = [&](std::size_t from) {
        while (from < roles.size() && !roles[from].kept) ++from;
        return from;
    };
    std::size_t lastChoice = roles.size();
    for (std::size_t i = 0; i < roles.size(); ++i)
        if (roles[i].kept && roles[i].choice) lastChoice = i;
    if (lastChoice == roles.size()) return;
    std::size_t answer = nextKept(lastChoice + 1);
    if (answer == roles.size()) return;
    std::size_t extra = nextKept(answer + 1);
    if (extra < roles.size())
        findings.add(roles[extra].lineNumber, "最後の設問の後に選択肢のない行がある",
                     "lines after the last question, a question without choices: the drill never shows them");
}

}  // namespace

std::vector<QuestionSpan> checkShape(const std::vector<PieceRole>& roles, Findings& findings, int delimiterThatFits) {
    auto kept = std::count_if(roles.begin(), roles.end(), [](const PieceRole& r) { return r.kept; });
    if (kept < 1) findings.add(0, "タイトル行がない", "no title line");
    if (kept < 2) findings.add(0, "ラベル行がない", "no label line");
    if (std::none_of(roles.begin(), roles.end(), [](const PieceRole& r) { return r.choice; })) {
        if (delimiterThatFits)
            findings.add(
                0, format("設問がない：区切り文字を「%c」にすると読める（-A%c）", delimiterThatFits, delimiterThatFits),
                format("no questions; with %c as the delimiter there are: give -A%c", delimiterThatFits,
                       delimiterThatFits));
        else findings.add(0, "設問がない", "no questions");
        return {};
    }

    // Behind a fault the check starts on a fresh question, with stand-ins for title and label.
    const PieceRole standIn{0, true, false};
    std::vector<QuestionSpan> spans;
    QuestionSpan span;
    std::size_t start = 0;
    for (;;) {
        std::vector<PieceRole> part;
        if (start > 0) part = {standIn, standIn};
        part.insert(part.end(), roles.begin() + static_cast<std::ptrdiff_t>(start), roles.end());
        LoadFault fault = checkQuestionShape(part, choiceGroups(part));
        if (!fault) {
            spans.push_back(span);
            break;
        }
        span.endLine = fault.lineNumber;
        auto at = std::find_if(roles.begin() + static_cast<std::ptrdiff_t>(start), roles.end(),
                               [&](const PieceRole& r) { return r.lineNumber == fault.lineNumber; });
        auto index = static_cast<std::size_t>(at - roles.begin());
        // Choices without a text line may mean that the question before has no answer line
        // and took this one's text for it: that question is not taken as written either.
        if (fault.kind == LoadFaultKind::NoTextLine) span.endLine = keptLineBefore(roles, index);
        spans.push_back(span);
        addShapeFault(fault, roles, index, findings);
        if (fault.kind == LoadFaultKind::NoAnswerLine || fault.kind == LoadFaultKind::CountMismatch) break;
        auto next = resumeAfter(roles, index);
        if (!next) break;
        start = *next;
        auto resumed = std::find_if(roles.begin() + static_cast<std::ptrdiff_t>(start), roles.end(),
                                    [](const PieceRole& r) { return r.kept; });
        if (resumed == roles.end()) break;
        span = {resumed->lineNumber, INT_MAX};
    }
    if (spans.size() == 1 && spans[0].endLine == INT_MAX) checkTail(roles, findings);
    return spans;
}

int delimiterThatFits(const std::vector<ProblemLine>& pieces) {
    std::set<unsigned char> tried;
    int fits = 0;
    for (const auto& piece : pieces) {
        auto c = static_cast<unsigned char>(piece.text[0]);
        // punctuation only: letters and digits begin text and answer lines
        bool candidate = c > ' ' && c < 0x7F && !std::isalnum(c) && c != '/' && c != '_';
        if (!candidate || !tried.insert(c).second) continue;
        Findings faults;
        checkShape(lineRoles(pieces, c), faults);
        if (std::move(faults).sorted().empty()) {
            fits = c;
            break;
        }
    }
    return fits;
}

}  // namespace tvk::check

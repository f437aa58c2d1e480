#include "engine/problem_file.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "engine/problem_lines.h"
#include "engine/start_up.h"
#include "machine/console_output.h"
#include "machine/dos_services.h"
#include "machine/sjis.h"
#include "screen/drill_state.h"

namespace tvk::engine {

using namespace screen;
using machine::dosPrintf;
using machine::sjis;

std::vector<PieceRole> pieceRoles;
LoadFault loadFault;

namespace {
// Converted at program start, while there is memory for it.
const char* const NoMemoryMessage = sjis("メモリー不足です");
constexpr int MaxRecordLength = 255;
constexpr int InstructionBytes = sizeof instructionText - 1;

// Past the last record the block holds zeros, and no record has the length 0: the walks
// below stop there whatever they are asked.
bool holdsRecord(const unsigned char* p) { return p < LineStore.data() + LineStore.size() && *p != 0; }
const unsigned char* advance(const unsigned char* p) { return holdsRecord(p) ? p + *p : p; }
bool isChoiceRecord(const unsigned char* p) { return holdsRecord(p) && isChoiceLine(p); }

void showLoadMessage(const char* text) { dosPrintf("\x1b[%d;%dH%s", 21, 15, text); }

// The instruction text keeps whole characters only, so a cut never leaves a lone first byte.
void setInstruction(std::string_view rest) {
    std::string_view kept = machine::sjisFit(rest, InstructionBytes);
    std::memcpy(instructionText, kept.data(), kept.size());
    instructionText[kept.size()] = '\0';
}

void appendRecord(const std::string& text) {
    auto n = text.size();
    storeCursor[0] = static_cast<unsigned char>(n + 2);
    std::memcpy(storeCursor + 1, text.data(), n);
    storeCursor[n + 1] = '\0';
    storeCursor += n + 2;
}

int refuse(LoadFault fault) {
    loadFault = fault;
    // a read error is the disk's, not the author's: worth naming once the screen is gone
    if (fault.kind == LoadFaultKind::Unreadable) problemFileFault = {problemFileName, EIO};
    // The reason starts inside the "NAME ファイルを使用します" line: left there, the name's
    // head runs into the line number ("K3T" + "6行目").
    dosPrintf("\x1b[%d;%dH%s", 21, 10, "                                                      ");
    showLoadMessage(loadFaultMessage(fault).c_str());
    return 0;
}
}  // namespace

namespace {
// The load proper; loadProblemFile turns a failed allocation into its message.
int loadOpenFile() {
    LineStore.assign(LineStoreSize, 0);
    std::strcpy(instructionText, sjis("正しいものを選択しなさい."));
    storeCursor = LineStore.data();

    int count = 0;
    bool inGroup = false;
    LoadFault fault;
    bool tooLarge = false;
    auto take = [&](const ProblemLine& piece) {
        const std::string& line = piece.text;
        auto first = static_cast<unsigned char>(line[0]);
        bool choice = first == delimiterChar;
        if (choice && !inGroup) {
            ++count;
            inGroup = true;
        }
        if (!choice) inGroup = false;

        auto n = static_cast<int>(line.size());
        auto used = static_cast<int>(storeCursor - LineStore.data());
        bool kept = false;
        if (used + n + 2 > LineStoreSize) {
            // The load has failed: what follows cannot change that, so it is not read.
            tooLarge = true;
            return false;
        } else if (line.starts_with("//")) {
            // a comment: dropped
        } else if (line.starts_with("/N") || line.starts_with("/n")) {
            choiceCount = static_cast<unsigned char>(line.c_str()[2]);
        } else if (line.starts_with("/T") || line.starts_with("/t")) {
            setInstruction(std::string_view(line).substr(2));
        } else {
            if (n + 2 > MaxRecordLength) {
                fault = {LoadFaultKind::LineTooLong, piece.lineNumber};
                return false;
            }
            appendRecord(line);
            kept = true;
        }
        pieceRoles.push_back({piece.lineNumber, kept, choice});
        return true;
    };
    bool readable = readProblemLines(*problemFile, take, fault);
    machine::fileClose(problemFile);
    if (tooLarge) {
        showLoadMessage(sjis("テキストファイルが大きすぎます"));
        return 0;
    }
    if (!readable || fault) return refuse(fault);
    // A file without one choice line would end the run with nothing said.
    if (count == 0) return refuse({LoadFaultKind::NoQuestion, 0});
    if (LoadFault shape = checkQuestionShape(pieceRoles, count)) return refuse(shape);
    return count;
}
}  // namespace

int loadProblemFile() {
    loadFault = {};
    pieceRoles.clear();
    if (!problemFile) return 0;
    try {
        return loadOpenFile();
    } catch (const std::bad_alloc&) {
        // whatever the load had taken is given back before the message is drawn
        problemFile.reset();
        pieceRoles = {};
        LineStore = {};
        showNoMemory();
        return 0;
    }
}

void showNoMemory() { showLoadMessage(NoMemoryMessage); }

LoadFault checkQuestionShape(const std::vector<PieceRole>& pieces, int count) {
    // The count sees groups of choice lines in the file, the readers see them in the store:
    // a dropped line may split a group for the one and not the other.
    bool inFileGroup = false;
    bool groupHasKept = false;
    int groupLine = 0;
    bool lastKeptChoice = false;
    int breakLine = 0;  // a dropped line after the last kept choice line

    // The readers' walk: title, label, then text lines, choice lines and one answer line.
    enum class Expect { FirstText, Text, Choices } expect = Expect::FirstText;
    int kept = 0;
    int questions = 0;
    int lastChoiceLine = 0;

    for (const auto& p : pieces) {
        if (p.choice) {
            if (!inFileGroup) {
                inFileGroup = true;
                groupHasKept = false;
                groupLine = p.lineNumber;
            }
            if (p.kept) {
                if (!groupHasKept && lastKeptChoice && breakLine) return {LoadFaultKind::BreakInChoices, breakLine};
                groupHasKept = true;
            }
        } else {
            if (inFileGroup && !groupHasKept) return {LoadFaultKind::LoneDirective, groupLine};
            inFileGroup = false;
        }
        if (!p.kept) {
            if (lastKeptChoice && !breakLine && !p.choice) breakLine = p.lineNumber;
            continue;
        }
        lastKeptChoice = p.choice;
        breakLine = 0;

        int index = kept++;
        if (index == 0 && p.choice) return {LoadFaultKind::TitleIsChoice, p.lineNumber};
        if (index == 1 && p.choice) return {LoadFaultKind::LabelIsChoice, p.lineNumber};
        if (index < 2) continue;
        switch (expect) {
        case Expect::FirstText:
            if (p.choice) return {LoadFaultKind::NoTextLine, p.lineNumber};
            expect = Expect::Text;
            break;
        case Expect::Text:
            if (p.choice) {
                expect = Expect::Choices;
                lastChoiceLine = p.lineNumber;
            }
            break;
        case Expect::Choices:
            if (p.choice) {
                lastChoiceLine = p.lineNumber;
            } else {
                ++questions;
                expect = Expect::FirstText;
            }
            break;
        }
    }
    if (inFileGroup && !groupHasKept) return {LoadFaultKind::LoneDirective, groupLine};
    if (expect == Expect::Choices) return {LoadFaultKind::NoAnswerLine, lastChoiceLine};
    if (questions != count) return {LoadFaultKind::CountMismatch, pieces.empty() ? 0 : pieces.back().lineNumber};
    return {};
}

const unsigned char* questionRecord(int n) {
    if (LineStore.empty()) return nullptr;
    const unsigned char* cursor = advance(advance(std::as_const(LineStore).data()));
    const unsigned char* start = cursor;
    for (int i = 1; i < n && holdsRecord(cursor);) {
        cursor = advance(cursor);
        if (isChoiceRecord(cursor) && !isChoiceRecord(advance(cursor))) {
            cursor = advance(advance(cursor));
            start = cursor;
            ++i;
        }
    }
    return start;
}

void seekQuestion(int n) {
    // the same place, through the store the cursor may change
    if (const unsigned char* start = questionRecord(n)) storeCursor = LineStore.data() + (start - LineStore.data());
}

int answerKeyAt(const unsigned char* choiceLine, int k) {
    const unsigned char* record = choiceLine;
    while (isChoiceRecord(record)) record = advance(record);
    if (!holdsRecord(record) || k < 0 || k >= record[0] - 2) return 0;
    return static_cast<unsigned char>(record[1 + k]);
}

int answerKeyFor(int k) { return answerKeyAt(storeCursor, k); }

void resetProblemFile() {
    pieceRoles.clear();
    loadFault = {};
}

}  // namespace tvk::engine

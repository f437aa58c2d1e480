/*
 * Runs a problem file through the drill's own reader and loader and gathers what is wrong as
 * line-numbered messages in two languages. checkProblemFile reads the file twice: first as pieces,
 * for the passes over lines and shape, then through the global engine::problemFile, for the passes
 * over the loaded questions. The passes add to one Findings, which is sorted and stripped of
 * repeats at the end. The load leaves its result in state shared by engine and screen, so
 * showQuestionScreen shows whatever was loaded last.
 */
#include "check/checker.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "check/passes.h"
#include "engine/history.h"
#include "engine/run_sequence.h"
#include "engine/start_up.h"
#include "machine/console_output.h"
#include "machine/dos_services.h"
#include "machine/sjis.h"
#include "platform/pc.h"
#include "platform/sjis_bytes.h"
#include "screen/drill_state.h"
#include "screen/screen_setup.h"
#include "text/text_conversion.h"

namespace tvk::check {

// Keeps at most 511 bytes and drops the rest without notice, so text of unknown length has to be
// joined on outside, as addTwoReadings does with the two readings.
std::string format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

void Findings::add(int lineNumber, const std::string& japanese, const std::string& english) {
    // Takes UTF-8 and stores Shift-JIS. Text that will not convert becomes "?", and the English
    // gloss still tells the fault.
    addSjis(lineNumber, machine::utf8ToSjis(japanese).value_or("?"), english);
}

// For Japanese text that is already Shift-JIS, such as words taken from the file; passing it
// through add would convert it a second time. The character stays in UTF-8.
void Findings::addSjis(int lineNumber, const std::string& japanese, const std::string& english,
                       const std::string& character) {
    list_.push_back({lineNumber, japanese, english, character});
}

std::vector<CheckFinding> Findings::sorted() && {
    // Several passes may see one fault, the first with the better gloss; an author wants it
    // once, in file order.
    std::stable_sort(list_.begin(), list_.end(),
                     [](const Entry& a, const Entry& b) { return a.lineNumber < b.lineNumber; });
    std::vector<CheckFinding> out;
    for (std::size_t i = 0; i < list_.size(); ++i) {
        const Entry& e = list_[i];
        bool seen = std::any_of(list_.begin(), list_.begin() + static_cast<std::ptrdiff_t>(i), [&](const Entry& o) {
            return o.lineNumber == e.lineNumber && o.japanese == e.japanese;
        });
        if (!seen) out.push_back({e.lineNumber, e.japanese + " (" + e.english + ")", e.character});
    }
    return out;
}

namespace {
// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a LoadFaultKind is added. None gives an empty gloss.
const char* glossOf(LoadFaultKind kind) {
    switch (kind) {
    case LoadFaultKind::Unreadable: return "the file cannot be read";
    case LoadFaultKind::TooLarge: return "the file is too large";
    case LoadFaultKind::NulByte: return "a NUL byte: this is not a text file";
    case LoadFaultKind::Utf16NoBom: return "UTF-16 without a byte-order mark; save it with one";
    case LoadFaultKind::Utf32: return "UTF-32; save it as UTF-8 or Shift-JIS";
    case LoadFaultKind::BadUtf16: return "not valid UTF-16";
    case LoadFaultKind::NoEncoding: return "neither Shift-JIS, UTF-8 nor EUC-JP";
    case LoadFaultKind::MixedEncoding: return "the encoding changes on this line; save the whole file in one";
    case LoadFaultKind::NoShiftJis: return "a character that Shift-JIS cannot hold";
    case LoadFaultKind::LineTooLong: return "a line over 252 bytes";
    case LoadFaultKind::TitleIsChoice:
        return "the title line begins with the delimiter; the file's first two lines are the title and the label";
    case LoadFaultKind::LabelIsChoice:
        return "the label line begins with the delimiter; the file's first two lines are the title and the label";
    case LoadFaultKind::BreakInChoices: return "a comment or directive inside a choice group";
    case LoadFaultKind::LoneDirective: return "a comment or directive that begins with the delimiter";
    case LoadFaultKind::NoTextLine: return "a question without a text line";
    case LoadFaultKind::NoAnswerLine: return "a question without an answer line";
    case LoadFaultKind::CountMismatch: return "the questions counted and the questions found disagree";
    case LoadFaultKind::NoQuestion: return "no questions";
    case LoadFaultKind::None: break;
    }
    return "";
}
}  // namespace

void addLoadFault(const LoadFault& fault, Findings& findings) {
    if (fault.kind == LoadFaultKind::NoQuestion) return;  // the question pass says it, with more detail
    std::string japanese = loadFaultMessage(fault), english = glossOf(fault.kind);
    // A zero character means the fault does not say which one it was; the message then stands
    // without a code point. With character 0xE9 at position 3 the English gains ": U+00E9,
    // character 3 of the line".
    if (fault.kind == LoadFaultKind::NoShiftJis && fault.character) {
        // the character itself cannot be written in a Shift-JIS message: its code point names it
        std::string point = format("U+%04X", static_cast<unsigned>(fault.character));
        japanese += machine::utf8ToSjis(format("（%d文字目の%s）", fault.characterAt, point.c_str())).value_or("");
        english += format(": %s, character %d of the line", point.c_str(), fault.characterAt);
    }
    if (fault.kind == LoadFaultKind::LineTooLong) {
        japanese += machine::sjis("：2行に分ける");
        english += "; split it in two";
    }
    // The character travels beside the message in UTF-8, since the message itself can only give
    // its code point. It stays empty for other kinds of fault.
    std::string character;
    if (fault.kind == LoadFaultKind::NoShiftJis && fault.character) text::appendUtf8(fault.character, character);
    findings.addSjis(fault.lineNumber, japanese, english, character);
}

// Names one byte for a message, in UTF-8 as Findings::add takes it. 0x41 gives 「A」 and 0x07 gives
// （0x07）. A Shift-JIS lead byte is only half a character and would spoil the text if written
// alone, so it is described instead.
std::string keyJapanese(unsigned char b) {
    if (b == ' ') return "「空白」";
    if (b > ' ' && b < 0x7F) return format("「%c」", b);
    if (platform::isSjisLeadByte(b)) return "（全角文字）";
    return format("（0x%02X）", b);
}

std::string keyEnglish(unsigned char b) {
    if (b == ' ') return "a space";
    if (b > ' ' && b < 0x7F) return format("'%c'", b);
    if (platform::isSjisLeadByte(b)) return "a full-width character";
    return format("byte 0x%02X", b);
}

namespace {
// A file that reads as two texts: the drill takes the likelier; the author is told both and
// how to make it certain, should the other be the file's. Saving it again as Shift-JIS does
// only where the other is not Shift-JIS already.
void addTwoReadings(const engine::EncodingGuess& found, Findings& findings) {
    using engine::TextEncoding;
    // None means the file reads one way only, and there is nothing to choose between.
    if (found.alternative == TextEncoding::None) return;
    bool asShiftJis = found.alternative != TextEncoding::ShiftJis;
    // The message is pieced together in Shift-JIS because the two sample readings are joined into
    // it as they are; hence addSjis at the end.
    std::string japanese = machine::sjis(engine::encodingName(found.encoding));
    japanese += machine::sjis("として読みました「") + found.takenText + machine::sjis("」（");
    japanese += machine::sjis(engine::encodingName(found.alternative));
    japanese += machine::sjis("なら「") + found.alternativeText + machine::sjis("」）。");
    japanese += machine::sjis(asShiftJis ? "違うときは BOM つきの UTF-8 かシフトJISで保存し直して下さい"
                                         : "違うときは BOM つきの UTF-8 で保存し直して下さい");
    // Whatever is neither Shift-JIS nor UTF-8 is called EUC-JP here, so a new TextEncoding needs a
    // branch of its own.
    auto english = [](TextEncoding e) {
        return e == TextEncoding::ShiftJis ? "Shift-JIS" : e == TextEncoding::Utf8 ? "UTF-8" : "EUC-JP";
    };
    findings.addSjis(found.apartLine, japanese,
                     format("read as %s, but it reads as %s too: if it is %s, save it again as UTF-8 with a "
                            "byte-order mark%s",
                            english(found.encoding), english(found.alternative), english(found.alternative),
                            asShiftJis ? " or as Shift-JIS" : ""));
}
}  // namespace

std::optional<CheckResult> checkProblemFile(const char* name) {
    Findings findings;
    CheckResult result;

    // The checks read the pieces as the loader reads them; the loader then reads the file anew.
    auto file = machine::fileOpen(name, "rb");
    if (!file) return std::nullopt;
    std::vector<ProblemLine> pieces;
    LoadFault unreadable;
    engine::EncodingGuess found;
    engine::EndMark endMark;
    bool readable = readProblemLines(*file, pieces, unreadable, &found, &endMark);
    machine::fileClose(file);
    // This and the end mark are reported before `readable` is looked at, so the author hears of
    // them even when the file is refused.
    addTwoReadings(found, findings);
    // The endings follow the count: 1 gives "1 line from there on goes unread", 3 gives "3 lines
    // from there on go unread".
    if (endMark.unreadLines > 0)
        findings.add(endMark.line,
                     format("%d行目に0x1A（ファイルの終わりの印）があり、そこから後の%d行が読まれない：0x1Aを消す",
                            endMark.line, endMark.unreadLines),
                     format("a 0x1A byte on line %d ends the file for the drill: %d line%s from there on go%s unread; "
                            "delete the 0x1A",
                            endMark.line, endMark.unreadLines, endMark.unreadLines == 1 ? "" : "s",
                            endMark.unreadLines == 1 ? "es" : ""));
    // Without usable pieces the later passes have nothing to work on. The loader has not run yet,
    // so engine::problemFile is untouched and questionCount stays 0.
    if (!readable) {
        addLoadFault(unreadable, findings);
        result.findings = std::move(findings).sorted();
        return result;
    }
    int overflowLine = checkLines(pieces, findings);
    auto roles = lineRoles(pieces);
    // A delimiter that would fit is looked for only when no line at all reads as a choice; a
    // single choice line is enough to pass 0 instead. A file without pieces counts as having none.
    bool noChoiceLine = std::none_of(roles.begin(), roles.end(), [](const PieceRole& r) { return r.choice; });
    auto spans = checkShape(roles, findings, noChoiceLine ? delimiterThatFits(pieces) : 0);

    // loadProblemFile takes no argument and reads from this global, so it must be open before the
    // call. The file may have gone since the first reading, hence the second test.
    engine::problemFile = machine::fileOpen(name, "rb");
    if (!engine::problemFile) return std::nullopt;
    int count = engine::loadProblemFile();
    screen::decodeChoiceCount();
    if (engine::loadFault) addLoadFault(engine::loadFault, findings);
    if (count > 0) {
        checkLoadedQuestions(count, findings);
        // Set only after a successful load. Questions checked in the branch below leave the count
        // at 0, which tells the caller that the drill would refuse the file.
        result.questionCount = count;
    } else if (!screen::LineStore.empty()) {
        // A fault failed the load; the questions stored before it, and those between the faults
        // of shape, stand as written.
        int stored = engine::loadFault.kind == LoadFaultKind::LineTooLong ? engine::loadFault.lineNumber
                     : overflowLine > 0                                   ? overflowLine
                                                                          : INT_MAX;
        checkQuestionsIn(spans, stored, findings);
    }
    machine::clearScreen();
    result.findings = std::move(findings).sorted();
    return result;
}

engine::QuestionView showQuestionScreen(int n, int questionCount) {
    platform::pc().screen().clear();
    screen::drawHeader();
    engine::showHistoryTotals();
    engine::showQuestionCount(questionCount);
    // n picks the question, while questionCount only feeds the panel. showQuestion takes no number
    // and draws the question sought last, so the seek has to come first.
    engine::seekQuestion(n);
    return engine::showQuestion();
}

}  // namespace tvk::check

// The checks of each loaded question: its blanks against its answer keys, the keys against the
// choices that can be picked, the choices against the table, and the room the question takes.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "check/passes.h"
#include "machine/sjis.h"
#include "platform/sjis_bytes.h"
#include "screen/choice_keys.h"
#include "screen/drill_state.h"
#include "screen/screen_layout.h"

namespace tvk::check {

namespace {
using namespace screen;

// Whether a text written from this column runs past the right edge; a double-byte character
// that would straddle it moves whole to the next row.
bool wraps(std::string_view text, int column) {
    // Columns count from 0 here, so a text that ends exactly in the last column does not wrap.
    // With one column left, a single-byte character still fits, while a double-byte one makes
    // column + 2 pass ScreenColumns and counts as a wrap.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lead byte with nothing behind it takes one column, which also keeps the step below
        // inside the text.
        int width = platform::isSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
        if (column + width > ScreenColumns) return true;
        column += width;
        // The loop's own ++i covers the first byte; this skips the second, which could otherwise
        // be taken for a lead byte itself.
        i += static_cast<std::size_t>(width - 1);
    }
    return false;
}

// The character of -N and /N for a choice count of 1 to 25: the key of the highest choice.
char choiceCountCharacter(int count) { return static_cast<char>(choiceKey(count - 1)); }

// A line of keys and spaces only, such as "1" or "2 3": an answer line among the text lines.
bool readsLikeAnswerLine(std::string_view text) {
    if (text.empty()) return false;
    // Even offsets must hold a key and odd ones a space: "2 3" passes, "23" fails at its second
    // byte. A space behind the last key is accepted.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i % 2 == 0 ? choiceIndexOfKey(text[i]) < 0 : text[i] != ' ') return false;
    return true;
}

// One question as records of the LineStore. The blanks of a QuestionView refer to it by position:
// the first number of a blank's pair is an index into textLines, so the order of the lines must
// stay that of the store.
struct StoredQuestion {
    std::vector<Record> textLines;
    std::vector<Record> choiceLines;
    Record answerLine = nullptr;
};

StoredQuestion questionAt(Record p) {
    // Neither loop tests for the end of the store. The caller must pass the first record of a
    // complete question, with text, choices and an answer line. Other checks index textLines[0]
    // and choiceLines[0] on the strength of that.
    StoredQuestion q;
    for (; !isChoiceLine(p); p = recordAfter(p)) q.textLines.push_back(p);
    for (; isChoiceLine(p); p = recordAfter(p)) q.choiceLines.push_back(p);
    q.answerLine = p;
    return q;
}

// The texts between delimiters, cut byte by byte as the layout cuts them.
std::vector<std::string_view> numberedChoices(std::string_view line) {
    std::vector<std::string_view> choices;
    // Byte 0 is the opening delimiter, so the first choice starts at 1. With # as the delimiter,
    // "#a#b" gives "a" from bytes 1 to 2 and "b" from 3 to 4.
    std::size_t from = 1;
    for (;;) {
        std::size_t end = from;
        while (end < line.size() && static_cast<unsigned char>(line[end]) != delimiterChar) ++end;
        choices.push_back(line.substr(from, end - from));
        // The test comes after the push, so a delimiter at the very end of the line still adds an
        // empty last choice, and the result holds at least one entry.
        if (end >= line.size()) break;
        from = end + 1;
    }
    return choices;
}

// A question without a blank, with the cause the guide warns of where the text shows one: a
// full-width underscore, or underscores right after a character whose second byte is the
// underscore's byte (ダ is 0x83 0x5F), which the drill takes as part of that character.
void addNoBlank(const StoredQuestion& q, const StoreView& lines, Findings& findings) {
    constexpr std::string_view FullWidthUnderscore = "\x81\x51";
    auto inSjis = [](const char* utf8) { return machine::utf8ToSjis(utf8).value_or("?"); };
    for (Record record : q.textLines) {
        std::string_view text = textOf(record);
        // The walk goes by whole characters: a byte is looked at as a lead byte only where a
        // character starts. The first cause found ends the search, so a question gets one finding
        // for its missing blank.
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            if (!platform::isSjisLeadByte(static_cast<unsigned char>(text[i]))) continue;
            std::string_view character = text.substr(i, 2);
            // From here i stands on the character's second byte, so text[i + 1] below is the byte
            // after the character.
            ++i;
            if (character == FullWidthUnderscore) {
                findings.addSjis(lines.lineOf(record),
                                 inSjis("空所（_）がない：全角の「＿」は空所にならない、半角の下線「_」にする"),
                                 "no blank: a full-width underscore is no blank; write half-width underscores");
                return;
            }
            if (character[1] == '_' && i + 1 < text.size() && text[i + 1] == '_') {
                // The character is quoted as it stands in the file, already in Shift-JIS, so the
                // words around it are converted to match and the finding goes in through addSjis.
                findings.addSjis(
                    lines.lineOf(record),
                    inSjis("空所（_）がない：「") + std::string(character) +
                        inSjis("」の2バイト目は下線と同じバイトで、すぐ後の下線は空所にならない：間に空白を入れる"),
                    "no blank: the underscores right after a character whose second byte is the "
                    "underscore's byte start no blank; put a space before them");
                return;
            }
        }
    }
    // No text line showed a cause, so the finding goes to the question's first line.
    findings.add(lines.lineOf(q.textLines[0]), "空所（_）がない", "no blank: the question is done without being asked");
}

void checkTextLines(const StoredQuestion& q, const LaidOutQuestion& laid, const StoreView& lines, Findings& findings) {
    if (laid.view.blanks.empty()) addNoBlank(q, lines, findings);
    // Text starts at the margin the layout chose for this question, so the room left, and the
    // width named in the message, is ScreenColumns less that margin.
    for (std::size_t j = 0; j < q.textLines.size(); ++j) {
        int line = lines.lineOf(q.textLines[j]);
        std::string_view text = textOf(q.textLines[j]);
        if (wraps(text, laid.view.margin))
            findings.add(
                line,
                format("問題文の行が画面の右端を超えて折り返される：%d桁までにする", ScreenColumns - laid.view.margin),
                format("a text line runs past the right edge of the screen and wraps; keep it to %d columns",
                       ScreenColumns - laid.view.margin));
        // The first text line is exempt: no question text stands before it that it could answer.
        if (j > 0 && readsLikeAnswerLine(text))
            findings.add(line, "選択肢のない設問：この行は解答行に見える",
                         "a question without choices: this line reads as its answer line");
    }
}

// What to write instead of a byte at a key's place that is no key: the key meant, where it
// shows. Keys are 1 to 9 and A to P, half-width, one a blank with a space between.
struct KeyCure {
    std::string japanese, english;  // UTF-8
};
// Takes the answer line from the doubtful key to its end, since a full-width character needs two
// bytes to be told. An empty rest reads as byte 0 and falls through to the general advice.
KeyCure keyCure(std::string_view at) {
    auto b = static_cast<unsigned char>(at.empty() ? 0 : at[0]);
    // The capital is proposed only if it is a key itself: "c" leads to "write C", while a letter
    // whose capital is no key gets the general advice.
    if (b >= 'a' && b <= 'z' && choiceIndexOfKey(b - 'a' + 'A') >= 0)
        return {format("キーは大文字で書く：「%c」にする", b - 'a' + 'A'),
                format("keys are capitals: write %c", b - 'a' + 'A')};
    // Keys stand at even offsets, so in "1  2" the second space falls on offset 2, where a key
    // belongs.
    if (b == ' ') return {"キーの間の空白は1つにする", "put one space between keys"};
    // full-width ０ to ９ and Ａ to Ｚ: 0x82 0x4F to 0x82 0x79
    if (b == 0x82 && at.size() > 1) {
        auto t = static_cast<unsigned char>(at[1]);
        // Digits and capitals are two runs of second bytes: 0x82 0x51 gives '0' + 2, the key 2,
        // and 0x82 0x62 gives 'A' + 2, the key C. Second bytes outside both runs give 0, which
        // means no key. A full-width 0 gives '0', which the next test turns away.
        int key = t >= 0x4F && t <= 0x58 ? '0' + (t - 0x4F) : t >= 0x60 && t <= 0x79 ? 'A' + (t - 0x60) : 0;
        if (key && choiceIndexOfKey(key) >= 0)
            return {format("キーは半角で書く：「%c」にする", key), format("keys are half-width: write %c", key)};
    }
    return {"キーは1～9とA～P", "keys are 1 to 9 and A to P"};
}

// The nth blank belongs to the nth key, at byte 2 * n of the answer line counted from 0. A choices
// of 0 stands for a free-form question, whose keys are held against choiceCount alone.
void checkAnswerKeys(const StoredQuestion& q, const LaidOutQuestion& laid, int choices, const StoreView& lines,
                     Findings& findings) {
    int line = lines.lineOf(q.answerLine);
    // The list holds two numbers a blank, its line and its start, hence the half.
    auto blanks = static_cast<int>(laid.view.blanks.size() / 2);
    // Rounded up, since the last key has no space behind it: "1 2 3" is 5 bytes, and (5 + 1) / 2
    // gives 3 keys. An empty line gives 0.
    int keys = static_cast<int>(textOf(q.answerLine).size() + 1) / 2;
    for (int b = 0; b < blanks; ++b) {
        int key = lines.answerKey(q.choiceLines[0], 2 * b);
        // The keys have run out, so the blanks after this one have none either; one finding tells
        // it for the whole line.
        if (key == 0 || key == '\n') {
            findings.add(
                line,
                format("解答キーが空所より少ない（空所%d、キー%d）：空所ごとにキーを1つ、空白で区切って書く", blanks,
                       keys),
                format(
                    "fewer answer keys than blanks: %d blank%s, %d key%s; give one key a blank, with a space between",
                    blanks, blanks == 1 ? "" : "s", keys, keys == 1 ? "" : "s"));
            break;
        }
        auto k = static_cast<unsigned char>(key);
        int index = choiceIndexOfKey(key);
        if (index < 0) {
            KeyCure cure = keyCure(textOf(q.answerLine).substr(2 * static_cast<std::size_t>(b)));
            findings.add(line, "選択肢のキーでない解答キー" + keyJapanese(k) + "：" + cure.japanese,
                         "not a choice key in the answer line: " + keyEnglish(k) + "; " + cure.english);
            // Without a place among the choices the limits below mean nothing, but the next
            // blank's key is still checked.
            continue;
        }
        if (key == skipKey)
            findings.add(
                line, format("解答キー「%c」がスキップキーと同じで選べない：-Sで別のスキップキーにする", key),
                format("answer key %c is the skip key: it cannot be picked; choose another skip key with -S", key));
        // The index counts from 0: with 4 choices, key 5 has index 4, and 4 + 1 passes 4. This
        // limit is tested before choiceCount because raising the count would not help a key that
        // has no choice. The limit is capped at ChoiceSlots, as no more choices are laid out.
        if (choices > 0 && index + 1 > std::min(choices, ChoiceSlots)) {
            char last = choiceCountCharacter(std::min(choices, ChoiceSlots));
            findings.add(
                line,
                format("解答キー「%c」が選択肢の数%dを超える：1～%cのキーにするか、選択肢を足す", key, choices, last),
                format("answer key %c is above the %d choices; make it a key from 1 to %c, or add choices", key,
                       choices, last));
        } else if (index + 1 > choiceCount) {
            findings.add(line,
                         format("解答キー「%c」が選択肢数の上限%dを超えていて選べない：/N%cの行か-N%cで上限を上げる",
                                key, choiceCount, key, key),
                         format("answer key %c is above the choice count %d: it cannot be picked; raise it with a /N%c "
                                "line or -N%c",
                                key, choiceCount, key, key));
        }
    }
}

std::string inSjis(const std::string& utf8) { return machine::utf8ToSjis(utf8).value_or("?"); }

// The drill writes the picked choice from the blank's first underscore on, over whatever
// follows, and erases a wrong one with as many underscores: a choice wider than its blank
// overwrites the text behind it until the question ends.
void checkBlankWidths(const StoredQuestion& q, const LaidOutQuestion& laid, int choices, const StoreView& lines,
                      Findings& findings) {
    // A choice can be picked when it is on the line, has a slot in the table and lies within
    // choiceCount, so the smallest of the three counts.
    int pickable = std::min({choices, ChoiceSlots, static_cast<int>(choiceCount)});
    auto widthOf = [&](int k) { return static_cast<int>(laid.choices[static_cast<std::size_t>(k)].text.size()); };
    int widest = 0;
    for (int k = 0; k < pickable; ++k) widest = std::max(widest, widthOf(k));

    const BlankList& blanks = laid.view.blanks;
    // Pairs again: blanks[e] is the index of the text line and blanks[e + 1] the byte where the
    // underscores start. In Shift-JIS a byte takes a column, so byte counts serve as widths
    // throughout.
    for (std::size_t e = 0; e < blanks.size(); e += 2) {
        Record record = q.textLines[static_cast<std::size_t>(blanks[e])];
        std::string_view text = textOf(record);
        auto start = static_cast<std::size_t>(blanks[e + 1]);
        // The blank's width is its run of underscores: from byte 4, "___" ends at 7 and is 3 wide.
        std::size_t end = start;
        while (end < text.size() && text[end] == '_') ++end;
        auto width = static_cast<int>(end - start);

        // the answer if it is too wide, else the widest choice that can be picked
        int answer = choiceIndexOfKey(lines.answerKey(q.choiceLines[0], static_cast<int>(e)));
        // The answer is held against the choices on the line and not against pickable, so one
        // above choiceCount is still measured; checkAnswerKeys reports that it cannot be picked.
        bool answerTooWide = answer >= 0 && answer < std::min(choices, ChoiceSlots) && widthOf(answer) > width;
        int shown = -1;
        // Among equally wide choices the last is the one named. With nothing to pick, shown stays
        // -1 and the blank is passed over.
        for (int k = 0; k < pickable && !answerTooWide; ++k)
            if (widthOf(k) == widest) shown = k;
        if (answerTooWide) shown = answer;
        if (shown < 0 || widthOf(shown) <= width) continue;
        // The text that would be lost: a choice of 5 columns on a blank of 3 covers the 2 columns
        // behind it. If those are spaces, or the line ends there, nothing readable is overwritten
        // and no finding is made.
        std::string_view covered = text.substr(end, static_cast<std::size_t>(widthOf(shown) - width));
        if (covered.find_first_not_of(' ') == std::string_view::npos) continue;

        // Columns are told from 1. A blank from byte 4 up to, but not including, byte 7 is columns
        // 5 to 7, so end needs no correction.
        int first = static_cast<int>(start) + 1, last = static_cast<int>(end);
        // An answer above choiceCount is not part of widest and may be wider, so the advice takes
        // the larger of the two.
        int needed = std::max(widest, widthOf(shown));
        std::string japanese =
            inSjis(answerTooWide ? "解答「" : "選択肢「") + laid.choices[static_cast<std::size_t>(shown)].text +
            inSjis(format("」は%d桁で、%d〜%d桁目の空所（%d桁）より広く、%s後ろの文字を上書きする：下線を%d個にする",
                          widthOf(shown), first, last, width, answerTooWide ? "" : "選ぶと", needed));
        std::string what = answerTooWide ? "the answer" : format("choice %d", shown + 1);
        findings.addSjis(
            lines.lineOf(record), japanese,
            format("%s is %d columns wide, its blank at columns %d-%d only %d: %s, it overwrites the "
                   "text after it; make the blank %d underscores",
                   what.c_str(), widthOf(shown), first, last, width, answerTooWide ? "written in" : "picked", needed));
    }
}

// Returns the number of choices.
int checkNumberedChoices(const StoredQuestion& q, const LaidOutQuestion& laid, const StoreView& lines,
                         Findings& findings) {
    Record first = q.choiceLines[0];
    int line = lines.lineOf(first);
    std::string_view text = textOf(first);

    // Steps by whole characters from behind the opening delimiter. numberedChoices cuts by bytes,
    // so a delimiter byte inside a character splits a choice in two; telling it first explains the
    // odd counts and widths that may follow.
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        if (!platform::isSjisLeadByte(b)) continue;
        if (static_cast<unsigned char>(text[i + 1]) == delimiterChar) {
            // If the character starts at index 4, its second byte is at index 5, the 6th byte,
            // hence i + 2.
            int at = static_cast<int>(i) + 2;  // the second byte, counted from 1
            findings.add(
                line, format("区切り文字のバイトが2バイト文字の中にある（%dバイト目）：-Aで別の区切り文字にする", at),
                format("the delimiter byte is the second byte of a double-byte character, at byte %d; choose "
                       "another delimiter with -A",
                       at));
            break;
        }
        ++i;
    }

    auto choices = numberedChoices(text);
    auto n = static_cast<int>(choices.size());
    if (n > ChoiceSlots)
        findings.add(line, format("選択肢が25を超える（%d個）：25個までにする", n),
                     format("more than 25 choices: %d; 25 are shown: keep to 25", n));
    if (n > choiceCount) {
        // The proposed character stops at the table's size, since a higher count has no key. For
        // 12 choices it is the key with index 11, which is C.
        char raise = choiceCountCharacter(std::min(n, ChoiceSlots));
        findings.add(line,
                     format("選択肢が選択肢数の上限%dより多い（%d個）：/N%cの行か-N%cで上限を上げる", choiceCount, n,
                            raise, raise),
                     format("more choices than the choice count %d: %d; raise it with a /N%c line or -N%c", choiceCount,
                            n, raise, raise));
    }
    // Lengths are measured on the line as stored, because the texts in laid have already been cut
    // by the drill and would not show the excess.
    for (std::size_t i = 0; i < choices.size(); ++i) {
        auto bytes = static_cast<int>(choices[i].size());
        if (bytes > ChoiceTextBytes)
            findings.add(line,
                         format("%zu番目の選択肢が%dバイトを超える（%dバイト）：%dバイトまでにする", i + 1,
                                ChoiceTextBytes, bytes, ChoiceTextBytes),
                         format("choice %zu is over %d bytes: %d; the drill cuts it: keep it to %d", i + 1,
                                ChoiceTextBytes, bytes, ChoiceTextBytes));
    }
    for (int k = 0; k < std::min(n, ChoiceSlots); ++k) {
        const LaidChoice& choice = laid.choices[static_cast<std::size_t>(k)];
        // The column where the text starts is worked out from the pixel place of the hit box: x =
        // 24 gives 24 / 8 - 1 + 3 = 5. The text is the cut one, as that is what reaches the
        // screen.
        if (wraps(choice.text, choice.x / 8 - 1 + 3)) {
            findings.add(line, "選択肢が画面の右端を超えて折り返される：選択肢を短くする",
                         "a choice runs past the right edge of the screen and wraps; shorten it");
            // The choices share one file line, so a single finding covers them.
            break;
        }
    }
    if (q.choiceLines.size() > 1)
        findings.add(lines.lineOf(q.choiceLines[1]),
                     "番号つき選択肢の2行目以降は表示されない：1行にまとめるか、自由形式（##）にする",
                     "numbered choices take one line: this further choice line is not shown; put them on one line, "
                     "or make them free-form (##)");
    // The count is not capped at ChoiceSlots; callees that index the table with it must cap it, as
    // checkAnswerKeys and checkBlankWidths do.
    return n;
}

void checkFreeFormChoices(const StoredQuestion& q, const LaidOutQuestion& laid, const StoreView& lines,
                          Findings& findings) {
    // Two delimiters open a free-form line and are not part of its text, so the width is measured
    // from the third byte, starting two columns right of the margin.
    for (Record record : q.choiceLines) {
        int line = lines.lineOf(record);
        std::string_view text = textOf(record);
        if (text.size() < 2 || static_cast<unsigned char>(text[1]) != delimiterChar)
            findings.add(line, "自由形式の選択肢の行が区切り文字2つで始まらない",
                         "a free-form choice line without two delimiters: its first character is not shown");
        if (text.size() > 2 && wraps(text.substr(2), laid.view.margin + 2))
            findings.add(line, "選択肢の行が画面の右端を超えて折り返される",
                         "a choice line runs past the right edge of the screen and wraps");
    }
}

// Finds the questions without seekQuestion, from the records alone, and returns their first
// records. Line numbers are those of the file, while i, j and k count stored records; dropped
// lines have no record, so the two do not run in step.
std::vector<Record> questionsInSpans(const std::vector<QuestionSpan>& spans, int endLine, const StoreView& lines) {
    std::vector<Record> starts;
    auto n = lines.size();
    auto isChoiceAt = [&](std::size_t i) { return isChoiceLine(lines.record(i)); };
    for (const auto& span : spans) {
        std::size_t i = 2;  // behind the title and the label
        if (span.firstLine > 0) {
            // The span's first line may itself be a dropped one, so the search takes the first
            // record at or after it.
            i = 0;
            while (i < n && lines.line(i) < span.firstLine) ++i;
        }
        // Whichever comes first ends the search: the end of the sound stretch or the line where
        // storing failed.
        int end = std::min(span.endLine, endLine);
        while (i < n) {
            // j becomes the first choice line and k the record behind the last one, the answer
            // line. With text at records 2 and 3, a choice at 4 and the answer at 5, j is 4, k is
            // 5 and the next question starts at 6.
            std::size_t j = i;
            while (j < n && !isChoiceAt(j)) ++j;
            std::size_t k = j;
            while (k < n && isChoiceAt(k)) ++k;
            // Stops the span at a question without text, without choices or without a stored
            // answer line, or whose answer line lies at or past the end. This gives questionAt the
            // complete question it relies on.
            if (j == i || j == n || k == n || lines.line(k) >= end) break;
            starts.push_back(lines.record(i));
            i = k + 1;
        }
    }
    return starts;
}

// The answer line is left out of the search, since its bytes are not among the text and choices
// whose rows are measured.
bool holdsEscape(const StoredQuestion& q) {
    auto escape = [](Record record) { return textOf(record).find('\x1b') != std::string_view::npos; };
    return std::any_of(q.textLines.begin(), q.textLines.end(), escape) ||
           std::any_of(q.choiceLines.begin(), q.choiceLines.end(), escape);
}

void checkQuestion(Record first, const StoreView& lines, Findings& findings) {
    // The layout comes first because the other checks read its blanks, margin and cut choices. It
    // puts the drill's cursor and mode back before it returns, so the checks run on the state the
    // caller had.
    LaidOutQuestion laid = layOutOnBothForms(first);
    StoredQuestion q = questionAt(first);
    checkTextLines(q, laid, lines, findings);
    // The free-form case hands on 0, which turns off the test of keys against numbered choices.
    int choices = laid.view.freeForm ? 0 : checkNumberedChoices(q, laid, lines, findings);
    if (laid.view.freeForm) checkFreeFormChoices(q, laid, lines, findings);
    // A text line that reads as an answer line ends a question without choices, already told:
    // the keys are those of the question after it, whose blanks follow that line.
    LaidOutQuestion keyed = laid;
    for (std::size_t j = q.textLines.size(); j-- > 1;) {
        if (!readsLikeAnswerLine(textOf(q.textLines[j]))) continue;
        BlankList after;
        for (std::size_t e = 0; e + 1 < laid.view.blanks.size(); e += 2)
            if (laid.view.blanks[e] > static_cast<int>(j))
                after.insert(after.end(), {laid.view.blanks[e], laid.view.blanks[e + 1]});
        keyed.view.blanks = after;
        break;
    }
    // Both checks must get the same shortened list, since they pair blanks with keys by position;
    // with the full one, the keys would be matched to blanks of the question before.
    checkAnswerKeys(q, keyed, choices, lines, findings);
    if (!laid.view.freeForm) checkBlankWidths(q, keyed, choices, lines, findings);
    // An escape sequence may move the cursor or clear the screen: its rows cannot be told, and
    // the control character is reported already.
    if (laid.lowestRow > LastQuestionRow && !holdsEscape(q))
        findings.add(lines.lineOf(first),
                     // rows counted from 1, as the guide counts them
                     format("問題文と選択肢が%d行目まで続き、%d行目を超えて進捗バーに重なる：行を減らすか短くする",
                            laid.lowestRow + 1, LastQuestionRow + 1),
                     format("the text lines and choices run to row %d, past row %d onto the progress bar; use fewer "
                            "or shorter lines",
                            laid.lowestRow + 1, LastQuestionRow + 1));
}

}  // namespace

// For a load that succeeded. The view of the store is built once and serves all the questions, as
// the checks do not write to the store's lines.
void checkLoadedQuestions(int questionCount, Findings& findings) {
    StoreView lines;
    for (int n = 1; n <= questionCount; ++n) {
        seekQuestion(n);
        // seekQuestion leaves the place it found in storeCursor, which is read at once, before the
        // layout uses the cursor for itself.
        unsigned char* first = storeCursor;
        // Equality makes this one finding a file, placed on the first question that has no cell in
        // the bar. The questions past it are still checked.
        if (n == ProgressBarCells + 1)
            findings.add(lines.lineOf(first),
                         format("設問が%dを超える（%d問）：ファイルを2つに分ける", ProgressBarCells, questionCount),
                         format("more than %d questions: %d; the progress bar has room for %d: split the file in two",
                                ProgressBarCells, questionCount, ProgressBarCells));
        checkQuestion(first, lines, findings);
    }
}

// For a load that failed: there is no question count to go by, so the starts come from the spans,
// and the limit of the progress bar is not tested here.
void checkQuestionsIn(const std::vector<QuestionSpan>& spans, int endLine, Findings& findings) {
    StoreView lines;
    for (Record first : questionsInSpans(spans, endLine, lines)) checkQuestion(first, lines, findings);
}

}  // namespace tvk::check

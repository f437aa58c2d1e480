/*
 * Checks how a line of '#'-separated choices becomes numbered, clickable boxes on the emulated
 * screen. A test packs its lines into the global line store, calls layoutChoices or
 * showChoiceLines, then compares the choice table, the choice texts, the bounding area and the
 * pointer limits with expected numbers. The drawn text and its colours are read back from a dump
 * of the emulated screen. As the layout code works on globals, the fixture resets them before and
 * after a test, and the lines must be packed before the call.
 */
#include "engine/choice_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "machine/machine_mode.h"
#include "machine/sjis.h"
#include "screen/drill_state.h"
#include "support/emulated_pc.h"

namespace tvk::engine {
namespace {

using machine::sjis;
using screen::choiceArea;
using screen::ChoiceTable;
using screen::choiceText;

// Packs UTF-8 lines as Shift-JIS records from the start of the line store, the cursor on
// the first. Lines carry their own newline, so a line without one can be tested too.
void packLines(std::initializer_list<std::string> lines) {
    // Zeroing the whole store removes records of an earlier case and supplies the zero byte that
    // ends each record's text.
    screen::LineStore.assign(screen::LineStoreSize, 0);
    unsigned char* p = screen::LineStore.data();
    for (const std::string& line : lines) {
        std::string text = sjis(line.c_str());
        // The length byte counts itself and the closing zero: "1\n" is stored as 4, '1', '\n', 0.
        // One byte holds it, so a line may take at most 253 bytes in Shift-JIS.
        p[0] = static_cast<unsigned char>(text.size() + 2);
        std::memcpy(p + 1, text.data(), text.size());
        p += text.size() + 2;
    }
    screen::storeCursor = screen::LineStore.data();
}

std::vector<std::string> snapshotLines(const host::ScriptHost& host) {
    std::vector<std::string> out;
    std::istringstream in(host.screenText());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The emulated PC is built by the member initializer, before the constructor body sets the machine
// mode and resets the drill state.
struct Layout : ::testing::Test {
    explicit Layout(std::uint16_t mode = machine::PcAtBit) : emu(mode) {
        machine::MachineMode = mode;
        screen::resetDrillState();
    }
    void TearDown() override { screen::resetDrillState(); }
    std::string row(int r) { return snapshotLines(emu.host).at(r); }
    std::string colours(int r) { return snapshotLines(emu.host).at(26 + r); }
    test::EmulatedPc emu;
};

struct LayoutOnBothForms : Layout, ::testing::WithParamInterface<std::uint16_t> {
    LayoutOnBothForms() : Layout(GetParam()) {}
    int rowHeight() const { return GetParam() == machine::PcAtBit ? 19 : 16; }
    // The two machine forms keep their pointer in different emulated devices, so the limits must
    // be read from the one that matches the mode.
    platform::Pointer& pointer() {
        return GetParam() == machine::PcAtBit ? emu.pc->mouseDriver().pointer() : emu.pc->pc98Mouse().pointer();
    }
};

TEST_P(LayoutOnBothForms, FlowsTheWorkedExampleIntoRowsWithBoxesAndArea) {
    packLines({"#朝早く#正午に#午後遅く#夜中に#昨日の夕方#明日\n", "1\n"});
    unsigned char* before = screen::storeCursor;
    layoutChoices(1, 12);

    struct Expected {
        const char* text;
        int row, column, x;
        char key;
    };
    // A choice takes its text plus five cells: a three-cell label such as " 1." and two spaces
    // after it. From column 12, 朝早く needs 6 + 5, which puts the next at 23. The fifth would start
    // at 58 and end at 58 + 15 = 73, past column 70, so it opens row 11.
    const Expected table[] = {
        {"朝早く", 10, 12, 104, '1'}, {"正午に", 10, 23, 192, '2'},     {"午後遅く", 10, 34, 280, '3'},
        {"夜中に", 10, 47, 384, '4'}, {"昨日の夕方", 11, 12, 104, '5'}, {"明日", 11, 27, 224, '6'},
    };
    const int h = rowHeight();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ChoiceTable[i].x, table[i].x);
        EXPECT_EQ(ChoiceTable[i].x, 8 * table[i].column + 8);
        EXPECT_EQ(ChoiceTable[i].y, table[i].row * h);
        EXPECT_EQ(ChoiceTable[i].key, table[i].key);
        EXPECT_STREQ(choiceText[i], sjis(table[i].text));
    }
    EXPECT_EQ(choiceArea.left, 104);
    EXPECT_EQ(choiceArea.top, 10 * h);
    // The right edge is the rightmost box's x plus 35, whatever the text's width: 384 + 35.
    EXPECT_EQ(choiceArea.right, 419);
    EXPECT_EQ(choiceArea.bottom, 11 * h + h);
    EXPECT_EQ(screen::storeCursor, before);

    // Labels in the normal colour, texts and their two spaces in cyan.
    EXPECT_EQ(row(10), std::string(12, ' ') + " 1.朝早く   2.正午に   3.午後遅く   4.夜中に");
    EXPECT_EQ(row(11), std::string(12, ' ') + " 5.昨日の夕方   6.明日");
    // Three dots are the label's cells. The count covers text and trailing spaces, so 朝早く gives 6
    // + 2 = 8.
    auto cyan = [](int cells) { return "..." + std::string(cells, '6'); };
    EXPECT_EQ(colours(10), std::string(12, '.') + cyan(8) + cyan(8) + cyan(10) + cyan(8));
    EXPECT_EQ(colours(11), std::string(12, '.') + cyan(12) + cyan(6));

    // The pointer is confined to the area and starts at its bottom-right corner; on PC/AT
    // the vertical limit stops one pixel above the bottom edge.
    const bool at = GetParam() == machine::PcAtBit;
    EXPECT_EQ(pointer().minX(), 104);
    EXPECT_EQ(pointer().maxX(), 419);
    EXPECT_EQ(pointer().minY(), 10 * h);
    EXPECT_EQ(pointer().maxY(), at ? 227 : 192);
    EXPECT_EQ(pointer().x(), 419);
    EXPECT_EQ(pointer().y(), at ? 227 : 192);
}

TEST_P(LayoutOnBothForms, ParksThePointerForFreeFormLinesAndWritesThemFromTheirThirdByte) {
    // Values left by an earlier numbered question, set here so that the end of the test can show
    // they survive.
    ChoiceTable[0] = {104, 190, '1'};
    choiceArea = {104, 190, 419, 228};
    packLines({"##1. うみ      2. やま\n", "##3. かわ      4. そら\n", "#xそれ以外\n", "1\n"});
    // The answer record follows the three choice lines. The call must leave the store cursor on
    // it, unlike layoutChoices, which puts the cursor back where it was.
    unsigned char* answer = screen::LineStore.data();
    for (int i = 0; i < 3; ++i) answer = screen::nextRecord(answer);

    showChoiceLines(0, 12);

    EXPECT_EQ(row(7), std::string(12, ' ') + "1. うみ      2. やま");
    EXPECT_EQ(row(8), std::string(12, ' ') + "3. かわ      4. そら");
    EXPECT_EQ(row(9), std::string(12, ' ') + "それ以外");  // its first character after the delimiter is dropped
    EXPECT_EQ(colours(7), std::string(12, '.') + std::string(20, '2'));
    EXPECT_EQ(colours(9), std::string(12, '.') + std::string(8, '2'));
    EXPECT_EQ(screen::storeCursor, answer);

    const bool at = GetParam() == machine::PcAtBit;
    const int bottom = at ? 479 : 399;
    // The limits leave a square of two by two pixels in the bottom-right corner of the screen.
    EXPECT_EQ(pointer().minX(), 638);
    EXPECT_EQ(pointer().maxX(), 639);
    EXPECT_EQ(pointer().minY(), bottom - 1);
    EXPECT_EQ(pointer().maxY(), bottom);
    EXPECT_EQ(pointer().x(), 639);
    EXPECT_EQ(pointer().y(), bottom);

    // The numbered question's boxes are left as they were.
    EXPECT_EQ(ChoiceTable[0].x, 104);
    EXPECT_EQ(choiceArea.bottom, 228);
}

INSTANTIATE_TEST_SUITE_P(Forms, LayoutOnBothForms, ::testing::Values(machine::PcAtBit, machine::Pc98Bit),
                         [](const auto& info) { return info.param == machine::PcAtBit ? "PcAt" : "Pc98"; });

TEST_F(Layout, ClearsStaleEntriesOnlyUpToTheChoiceCount) {
    struct Case {
        int choiceCount;
        const char* line;
        int choices;
    };
    const Case cases[] = {
        {5, "#朝早く#正午に#午後遅く#夜中に#昨日の夕方#明日\n", 6},  // more choices than the count: nothing cleared
        {8, "#朝早く#正午に#午後遅く#夜中に#昨日の夕方#明日\n", 6},  // entries 6 and 7 cleared
        {25, "#ひとつ\n", 1},
    };
    for (const Case& c : cases) {
        // Every slot is first made stale, so an untouched entry can be told from a cleared one.
        // With a count of 8 and six choices, entries 6 and 7 are cleared and the later ones keep
        // 'Z' and "old".
        SCOPED_TRACE(c.choiceCount);
        for (int i = 0; i < screen::ChoiceSlots; ++i) {
            ChoiceTable[i] = {1, 2, 'Z'};
            std::strcpy(choiceText[i], "old");
        }
        screen::choiceCount = static_cast<std::int16_t>(c.choiceCount);
        packLines({c.line, "1\n"});
        layoutChoices(1, 12);
        for (int i = c.choices; i < screen::ChoiceSlots; ++i) {
            SCOPED_TRACE(i);
            bool cleared = i < c.choiceCount;
            EXPECT_EQ(ChoiceTable[i].x, cleared ? 0 : 1);
            EXPECT_EQ(ChoiceTable[i].y, cleared ? 0 : 2);
            EXPECT_EQ(ChoiceTable[i].key, cleared ? 0 : 'Z');
            EXPECT_STREQ(choiceText[i], cleared ? "" : "old");
        }
    }
}

TEST_F(Layout, EmptyChoicesAreNumberedAndWrittenLikeOthers) {
    packLines({"#\n", "1\n"});
    layoutChoices(0, 12);
    EXPECT_STREQ(choiceText[0], "");
    EXPECT_EQ(ChoiceTable[0].key, '1');
    EXPECT_EQ(row(8), std::string(12, ' ') + " 1.");
    // Twelve blank cells and three of label, then the two cyan spaces that follow even an empty
    // text.
    EXPECT_EQ(colours(8), std::string(15, '.') + "66");

    packLines({"#a#\n", "1\n"});
    layoutChoices(0, 12);
    EXPECT_STREQ(choiceText[0], "a");
    EXPECT_STREQ(choiceText[1], "");
    // The choice "a" takes six cells, so the empty one after it starts at column 12 + 6 = 18.
    EXPECT_EQ(ChoiceTable[1].x, 8 * 18 + 8);
    EXPECT_EQ(ChoiceTable[1].key, '2');
    EXPECT_EQ(choiceArea.right, 8 * 18 + 8 + 35);
}

TEST_F(Layout, WrapsWhenLabelTextAndSpacesWouldPassColumn70) {
    struct Case {
        std::string line;
        int firstRow, secondRow, secondColumn;
    };
    const Case cases[] = {
        {"#" + std::string(53, 'a') + "#b\n", 8, 9, 12},  // 12 + 53 + 5 = 70: the first stays
        {"#" + std::string(54, 'a') + "#b\n", 9, 10, 12},  // 71: even the first choice moves down
        {"#" + std::string(70, 'a') + "#b\n", 9, 10, 12},  // too long for any row: written anyway
        {"#" + std::string(10, 'a') + "#b\n", 8, 8, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        packLines({c.line, "1\n"});
        layoutChoices(0, 12);
        EXPECT_EQ(ChoiceTable[0].y, c.firstRow * 19);
        EXPECT_EQ(ChoiceTable[0].x, 104);
        EXPECT_EQ(ChoiceTable[1].y, c.secondRow * 19);
        EXPECT_EQ(ChoiceTable[1].x, 8 * c.secondColumn + 8);
        // The area starts at the row where the first choice landed, which is 9 and not 8 when that
        // choice itself had to wrap.
        EXPECT_EQ(choiceArea.top, c.firstRow * 19);
        EXPECT_EQ(choiceArea.bottom, c.secondRow * 19 + 19);
    }
}

TEST_F(Layout, LettersFollowTheNinthChoiceAndOnlyTwentyFiveAreShown) {
    std::string line;
    for (char c = 'a'; c <= 'z'; ++c) line += std::string("#") + c;  // 26 choices
    packLines({line + "\n", "1\n"});
    screen::choiceCount = 25;
    layoutChoices(0, 12);

    // Six cells per choice: nine to a row from column 12.
    EXPECT_EQ(ChoiceTable[8].key, '9');
    EXPECT_EQ(ChoiceTable[9].key, 'A');
    EXPECT_EQ(ChoiceTable[24].key, 'P');
    EXPECT_STREQ(choiceText[24], "y");
    EXPECT_EQ(ChoiceTable[24].y, 10 * 19);
    // Entry 24 is the seventh on the third row, as 24 - 18 = 6 choices precede it there.
    EXPECT_EQ(ChoiceTable[24].x, 8 * (12 + 6 * 6) + 8);
    EXPECT_EQ(choiceArea.bottom, 11 * 19);
    EXPECT_EQ(choiceArea.right, 8 * (12 + 6 * 8) + 8 + 35);
    EXPECT_EQ(row(9), std::string(12, ' ') + " A.j   B.k   C.l   D.m   E.n   F.o   G.p   H.q   I.r");
    EXPECT_EQ(row(10), std::string(12, ' ') + " J.s   K.t   L.u   M.v   N.w   O.x   P.y");
    EXPECT_EQ(row(11), "");  // the 26th is not written
}

TEST_F(Layout, CutsLongTextsAt79BytesOnACharacterBoundary) {
    struct Case {
        std::string text;
        std::size_t kept;
    };
    const std::string wide = "あ";  // two bytes in Shift-JIS
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += wide;
    const Case cases[] = {
        {std::string(79, 'a'), 79},
        {std::string(80, 'a'), 79},
        {forty, 78},  // byte 79 would split the 40th character
        {"a" + forty, 79},  // byte 79 starts the 40th character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        packLines({"#" + c.text + "#次\n", "1\n"});
        layoutChoices(0, 0);
        std::string whole = sjis(c.text.c_str());
        EXPECT_EQ(std::string(choiceText[0]), whole.substr(0, c.kept));
        // The cut-off rest of the first text is skipped up to the next '#', so it neither becomes
        // a choice nor leaks into this one.
        EXPECT_STREQ(choiceText[1], sjis("次"));
        EXPECT_EQ(ChoiceTable[0].y, 9 * 19);
        EXPECT_EQ(ChoiceTable[1].y, 10 * 19);
    }
}

TEST_F(Layout, AChoiceLineWithoutNewlineEndsAtItsRecord) {
    packLines({"#ab#cd", "#zz\n", "1\n"});
    // With a count of 5, entry 2 is cleared if the layout stops after "cd"; reading on into the
    // next record would give it the key '3'.
    screen::choiceCount = 5;
    layoutChoices(0, 12);
    EXPECT_STREQ(choiceText[0], "ab");
    EXPECT_STREQ(choiceText[1], "cd");
    EXPECT_EQ(ChoiceTable[2].key, 0);
    EXPECT_EQ(row(8), std::string(12, ' ') + " 1.ab   2.cd");
}

}  // namespace
}  // namespace tvk::engine

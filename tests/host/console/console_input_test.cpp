/*
 * Feeds Windows console input records to ConsoleInputTranslator and compares the InputEvent values
 * that come out. Small helpers build single records, a table pairs each sequence with its expected
 * events, and one parameterised test runs the table. A case keeps the same translator from its
 * first record to its last, because whether an ESC is a press, a repeat or a release to ignore
 * depends on the records before it. Size changes are tested apart, since they show in the return
 * value and give no event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/console/console_input.h"

namespace tvk::host {
namespace {

using K = InputEvent::Kind;

// ch is one UTF-16 unit, so a character outside the basic plane takes two records. A press counts
// for as many keys as repeat says: 'b' with 3 gives three events. A ch of 0 stands for a key
// without a character, which gives no event unless the key is ESC.
INPUT_RECORD key(bool down, WORD vk, wchar_t ch, WORD repeat = 1) {
    INPUT_RECORD r{};
    r.EventType = KEY_EVENT;
    r.Event.KeyEvent.bKeyDown = down;
    r.Event.KeyEvent.wRepeatCount = repeat;
    r.Event.KeyEvent.wVirtualKeyCode = vk;
    r.Event.KeyEvent.uChar.UnicodeChar = ch;
    return r;
}

// x and y are cells of the whole buffer, while events count rows from the window's top and put the
// row first: (10, 103) under a top of 100 becomes row 3, column 10. In the event's buttons left is
// 1, right 2 and middle 4, and the further bit 0x10 is dropped.
INPUT_RECORD mouse(int x, int y, DWORD buttons, DWORD flags = 0) {
    INPUT_RECORD r{};
    r.EventType = MOUSE_EVENT;
    r.Event.MouseEvent.dwMousePosition = COORD{static_cast<SHORT>(x), static_cast<SHORT>(y)};
    r.Event.MouseEvent.dwButtonState = buttons;
    r.Event.MouseEvent.dwEventFlags = flags;
    return r;
}

// Losing the focus ends a held ESC with a release event, and the real release that comes later
// then gives none.
INPUT_RECORD focus(bool on) {
    INPUT_RECORD r{};
    r.EventType = FOCUS_EVENT;
    r.Event.FocusEvent.bSetFocus = on;
    return r;
}

// Makes one event per byte, so a two-byte Shift-JIS character such as 0x82 0xA0 is two events.
std::vector<InputEvent> keys(std::initializer_list<std::uint8_t> bytes) {
    std::vector<InputEvent> out;
    for (auto b : bytes) out.push_back(InputEvent::keyOf(b));
    return out;
}

struct RecordCase {
    // Serves as the test's name too, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::vector<INPUT_RECORD> records;
    std::vector<InputEvent> events;
};

class Translation : public ::testing::TestWithParam<RecordCase> {};

TEST_P(Translation, RecordsBecomeEvents) {
    ConsoleInputTranslator t{TextToSjis("UTF-8")};
    t.setWindowTop(100);  // a scrolled buffer: rows count from the window
    std::vector<InputEvent> out;
    // A true here would announce a size change, and the table has no such record.
    for (const auto& r : GetParam().records) EXPECT_FALSE(t.translate(r, out));
    EXPECT_EQ(out, GetParam().events);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ConsoleInput, Translation,
    ::testing::Values(
        RecordCase{"KeyOnPressOnly", {key(true, 'A', L'1'), key(false, 'A', L'1')}, keys({'1'})},
        RecordCase{"EnterOnce", {key(true, VK_RETURN, L'\r'), key(false, VK_RETURN, L'\r')}, keys({13})},
        RecordCase{"RepeatsAsRepeats", {key(true, 'B', L'b', 3)}, keys({'b', 'b', 'b'})},
        RecordCase{"KeysWithoutCharacters", {key(true, VK_SHIFT, 0), key(true, VK_LEFT, 0), key(true, VK_F1, 0)}, {}},
        RecordCase{"EscHeldUntilReleased",
                   {key(true, VK_ESCAPE, 0x1B), key(true, VK_ESCAPE, 0x1B), key(false, VK_ESCAPE, 0x1B)},
                   {InputEvent::of(K::EscPress), InputEvent::of(K::EscRepeat), InputEvent::of(K::EscRelease)}},
        // wine sends ESC with no character
        RecordCase{"EscWithoutItsCharacter", {key(true, VK_ESCAPE, 0)}, {InputEvent::of(K::EscPress)}},
        RecordCase{"EscReleasedWhenTheFocusGoes", {key(true, VK_ESCAPE, 0x1B), focus(false), key(false, VK_ESCAPE, 0x1B)},
                   {InputEvent::of(K::EscPress), InputEvent::of(K::EscRelease)}},
        RecordCase{"ReleaseOfAnUnheldEsc", {key(false, VK_ESCAPE, 0x1B)}, {}},
        // the input method's characters: kana as Shift-JIS, full-width digits as keys
        RecordCase{"InputMethodKana", {key(true, VK_PROCESSKEY, L'\u3042')}, keys({0x82, 0xA0})},
        RecordCase{"FullWidthDigit", {key(true, 0, L'\uFF13')}, keys({'3'})},
        RecordCase{"HalfWidthKatakana", {key(true, 0, L'\uFF71')}, keys({0xB1})},
        RecordCase{"NoShiftJisForm", {key(true, 0, L'\u00E9'), key(true, 'A', L'a')}, keys({'a'})},
        RecordCase{"SurrogatePairOutsideShiftJis", {key(true, 0, 0xD83D), key(true, 0, 0xDE00), key(true, 'A', L'a')},
                   keys({'a'})},
        RecordCase{"LoneLowSurrogate", {key(true, 0, 0xDE00)}, {}},
        RecordCase{"AltCodeOnAltRelease", {key(true, VK_MENU, 0), key(false, VK_MENU, L'5')}, keys({'5'})},
        RecordCase{"MouseInWindowCells",
                   {mouse(10, 103, 0, MOUSE_MOVED), mouse(10, 103, FROM_LEFT_1ST_BUTTON_PRESSED), mouse(10, 103, 0)},
                   {InputEvent::mouse(3, 10, 0), InputEvent::mouse(3, 10, 1), InputEvent::mouse(3, 10, 0)}},
        RecordCase{"RightAndMiddleButtons",
                   {mouse(0, 100, RIGHTMOST_BUTTON_PRESSED), mouse(0, 100, FROM_LEFT_2ND_BUTTON_PRESSED | 0x10)},
                   {InputEvent::mouse(0, 0, 2), InputEvent::mouse(0, 0, 4)}},
        RecordCase{"WheelIgnored", {mouse(5, 105, 0x00780000, MOUSE_WHEELED)}, {}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(ConsoleInput, SizeChangesAreTold) {
    ConsoleInputTranslator t{TextToSjis("UTF-8")};
    // The size in the record stays zero, and the return value alone carries the news.
    INPUT_RECORD r{};
    r.EventType = WINDOW_BUFFER_SIZE_EVENT;
    std::vector<InputEvent> out;
    EXPECT_TRUE(t.translate(r, out));
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace tvk::host

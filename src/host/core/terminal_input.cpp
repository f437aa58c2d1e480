#include "host/core/terminal_input.h"

#include <algorithm>
#include <utility>

namespace tvk::host {

namespace {

constexpr std::uint8_t Esc = 0x1B;
constexpr int MaxNumber = 1'000'000;  // larger numbers are as good as this one

using Fields = std::vector<std::vector<int>>;

// "1:2;3" -> {{1, 2}, {3}}; an empty number is -1.
Fields splitFields(std::string_view s) {
    Fields f(1, std::vector<int>(1, -1));
    for (char c : s) {
        if (c == ';') {
            f.emplace_back(1, -1);
        } else if (c == ':') {
            f.back().push_back(-1);
        } else if (c >= '0' && c <= '9') {
            int& v = f.back().back();
            v = std::min((v < 0 ? 0 : v * 10) + (c - '0'), MaxNumber);
        }
    }
    return f;
}

int field(const Fields& f, std::size_t i, std::size_t j, int dflt) {
    if (i >= f.size() || j >= f[i].size() || f[i][j] < 0) return dflt;
    return f[i][j];
}

// The kitty protocol's keypad keys, which its disambiguation reports apart from the main keys.
std::optional<std::uint8_t> keypadKey(int code) {
    constexpr int Kp0 = 57399;
    static constexpr char rest[] = ".\x2F*-+\r=,";  // 57409 KP_DECIMAL .. 57416 KP_SEPARATOR
    if (code >= Kp0 && code <= Kp0 + 9) return static_cast<std::uint8_t>('0' + (code - Kp0));
    if (code > Kp0 + 9 && code <= Kp0 + 17) return static_cast<std::uint8_t>(rest[code - Kp0 - 10]);
    return std::nullopt;
}

}  // namespace

// clang-format off
// Where each CSI sequence goes, by its private lead byte and its final byte; the first route
// that fits takes it, and a sequence no route takes is dropped.
const TerminalInputDecoder::CsiRoute TerminalInputDecoder::csiRoutes[] = {
    {'<', 'M', 'M', &TerminalInputDecoder::sgrMouse},       // SGR mouse: press, motion
    {'<', 'm', 'm', &TerminalInputDecoder::sgrMouse},       // SGR mouse: release
    {'?', 'u', 'u', &TerminalInputDecoder::kittyFlags},     // the kitty keyboard flags in force
    {'?', 'c', 'c', &TerminalInputDecoder::attributes},     // primary device attributes: the fence
    {'?', 'y', 'y', &TerminalInputDecoder::modeReport},     // DECRPM: synchronized output
    {0,   'u', 'u', &TerminalInputDecoder::kittyKey},       // a kitty keyboard protocol key
    {0,   'R', 'R', &TerminalInputDecoder::cursorReport},   // the cursor position (or F3 with modifiers)
    {0,   'A', 'S', &TerminalInputDecoder::functionalKey},  // arrows, F1-F4, Home, End...
    {0,   '~', '~', &TerminalInputDecoder::functionalKey},  // Insert, Delete, Page Up, F5-F12...
};
// clang-format on

void TerminalInputDecoder::feed(std::string_view bytes, std::int64_t now, std::vector<TerminalEvent>& out) {
    for (char c : bytes)
        if (auto t = tokens_.put(static_cast<std::uint8_t>(c), now)) take(*t, now, out);
}

void TerminalInputDecoder::expire(std::int64_t now, std::vector<TerminalEvent>& out) {
    if (auto t = tokens_.expire(now)) take(*t, now, out);
}

void TerminalInputDecoder::take(const EscapeToken& t, std::int64_t now, std::vector<TerminalEvent>& out) {
    using T = EscapeToken::Kind;
    // text is never split by a sequence: a character begun before one is dropped
    if (t.kind != T::Byte || t.cut) text_.reset();
    switch (t.kind) {
    case T::Byte: byte(t.byte, out); break;
    case T::EscTap: out.push_back(InputEvent::of(InputEvent::Kind::EscTap)); break;
    case T::Csi:
        if (!t.cut) csi(t.params, t.byte, now, out);
        break;
    case T::LegacyMouse: legacyMouse(t.params, out); break;
    case T::Alt:  // Alt with a key: not a key of the drill
    case T::Ss3:  // keypad and function keys in application mode
    case T::String: break;
    }
}

void TerminalInputDecoder::byte(std::uint8_t b, std::vector<TerminalEvent>& out) {
    if (b < 0x80 && !text_.pending()) {
        key(b == 0x7F ? 0x08 : b, out);  // the terminal's Backspace is the PC's
        return;
    }
    for (char c : text_.feed(b)) key(static_cast<std::uint8_t>(c), out);
}

void TerminalInputDecoder::key(std::uint8_t b, std::vector<TerminalEvent>& out) { out.push_back(InputEvent::keyOf(b)); }

void TerminalInputDecoder::csi(std::string_view params, std::uint8_t final, std::int64_t now,
                               std::vector<TerminalEvent>& out) {
    char lead = params.empty() ? '\0' : params[0];
    if (lead == '<' || lead == '=' || lead == '>' || lead == '?') params.remove_prefix(1);
    else lead = 0;
    Fields f = splitFields(params);
    Csi c{lead, final, params.find('$') != std::string_view::npos, f};
    for (const auto& r : csiRoutes)
        if (r.lead == lead && final >= r.first && final <= r.last) return (this->*r.to)(c, now, out);
}

void TerminalInputDecoder::kittyFlags(const Csi& c, std::int64_t, std::vector<TerminalEvent>& out) {
    out.push_back(TerminalReply::of(TerminalReply::Kind::Kitty, field(c.fields, 0, 0, 0)));
}

void TerminalInputDecoder::attributes(const Csi&, std::int64_t, std::vector<TerminalEvent>& out) {
    out.push_back(TerminalReply::of(TerminalReply::Kind::Attributes));
}

// CSI ? mode ; state $ y: only synchronized output (2026) is asked about.
void TerminalInputDecoder::modeReport(const Csi& c, std::int64_t, std::vector<TerminalEvent>& out) {
    if (!c.dollar || field(c.fields, 0, 0, 0) != 2026) return;
    int state = field(c.fields, 1, 0, 0);
    out.push_back(TerminalReply::of(TerminalReply::Kind::Sync, state == 1 || state == 2 ? 1 : 0));
}

// The answer to a cursor-position query; legacy F3 with modifiers looks the same, and is no
// key of the drill either way. With an event type it is the protocol's F3.
void TerminalInputDecoder::cursorReport(const Csi& c, std::int64_t now, std::vector<TerminalEvent>& out) {
    const Fields& f = c.fields;
    if (f.size() != 2 || f[1].size() != 1) return functionalKey(c, now, out);
    out.push_back(TerminalReply::cursorAt(field(f, 0, 0, 1) - 1, field(f, 1, 0, 1) - 1));
}

// The protocol's other keys type nothing; only whether they are held matters. A report
// without an event type may be a reply, never a key held.
void TerminalInputDecoder::functionalKey(const Csi& c, std::int64_t now, std::vector<TerminalEvent>&) {
    if (field(c.fields, 1, 1, 0) > 0) noteHeld(field(c.fields, 0, 0, 1) * 128 + c.final, field(c.fields, 1, 1, 0), now);
}

// CSI key-code:shifted-key:base-key ; modifiers:event ; text-code-points u
void TerminalInputDecoder::kittyKey(const Csi& c, std::int64_t now, std::vector<TerminalEvent>& out) {
    const Fields& f = c.fields;
    using K = InputEvent::Kind;
    constexpr int Shift = 1, Ctrl = 4, Locks = 64 | 128;
    constexpr int Repeat = 2, Release = 3;
    int code = field(f, 0, 0, 0);
    int mods = field(f, 1, 0, 1) - 1;
    int event = field(f, 1, 1, 1);
    noteHeld(code * 128 + 'u', event, now);
    if (code == Esc) {
        out.push_back(InputEvent::of(event == Release ? K::EscRelease : event == Repeat ? K::EscRepeat : K::EscPress));
        return;
    }
    if (event == Release) return;  // a release types nothing, Enter's included
    mods &= ~Locks;
    if (mods == Ctrl) {
        // the terminal no longer turns these into signals: the host raises them
        for (char k : {'c', 'z', '\\'})
            if (code == k) return out.push_back(InputEvent::of(K::Interrupt, code & 0x1F));
        if (code >= '@' && code <= '~') key(static_cast<std::uint8_t>(code & 0x1F), out);
        return;
    }
    if (mods & ~Shift) return;  // Alt, Super, Hyper, Meta combinations are no keys of the drill
    if (auto k = keypadKey(code)) return key(*k, out);
    if (code == 13 || code == 9) return key(static_cast<std::uint8_t>(code), out);
    if (code == 127 || code == 8) return key(0x08, out);
    if (field(f, 2, 0, 0) > 0) {  // the text the key typed, as the terminal's layout made it
        for (int cp : f[2]) typed(cp, out);
        return;
    }
    if (mods & Shift) {
        int shifted = field(f, 0, 1, 0);
        if (shifted > 0) return typed(shifted, out);
        if (code >= 'a' && code <= 'z') return typed(code - 32, out);
    }
    typed(code, out);
}

// One character of text from a key report; controls and the protocol's functional keys
// (the private use area) type nothing.
void TerminalInputDecoder::typed(int cp, std::vector<TerminalEvent>& out) {
    constexpr int PrivateUseFirst = 0xE000, PrivateUseLast = 0xF8FF;
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= PrivateUseFirst && cp <= PrivateUseLast)) return;
    if (cp < 0x80) return key(static_cast<std::uint8_t>(cp), out);
    for (char c : text_.codePoint(static_cast<char32_t>(cp))) key(static_cast<std::uint8_t>(c), out);
}

void TerminalInputDecoder::noteHeld(int id, int event, std::int64_t now) {
    constexpr int Release = 3;
    constexpr int CapsLock = 57358, NumLock = 57360, LeftShift = 57441, Level5Shift = 57454;
    constexpr std::size_t MaxHeld = 16;  // more keys than hands hold; the oldest goes
    int code = id / 128;
    if ((code >= CapsLock && code <= NumLock) || (code >= LeftShift && code <= Level5Shift)) return;
    auto it = std::find_if(held_.begin(), held_.end(), [id](const HeldKey& h) { return h.id == id; });
    if (it != held_.end()) held_.erase(it);
    if (event == Release) return;
    if (held_.size() >= MaxHeld) held_.erase(held_.begin());
    held_.push_back({id, now});
}

bool TerminalInputDecoder::keysHeld(std::int64_t now) const {
    return std::any_of(held_.begin(), held_.end(),
                       [now](const HeldKey& h) { return now - h.seen < LostReleaseMicros; });
}

void TerminalInputDecoder::sgrMouse(const Csi& c, std::int64_t, std::vector<TerminalEvent>& out) {
    const Fields& f = c.fields;
    bool release = c.final == 'm';
    int cb = field(f, 0, 0, 0);
    int col = field(f, 1, 0, 1) - 1;
    int row = field(f, 2, 0, 1) - 1;
    if (cb & (64 | 128)) return;  // wheel and extra buttons
    static constexpr std::uint16_t bit[] = {1, 4, 2, 0};  // left, middle, right
    if (!(cb & 32)) {
        std::uint16_t b = bit[cb & 3];
        buttons_ = static_cast<std::uint16_t>(release ? buttons_ & ~b : buttons_ | b);
    }
    out.push_back(InputEvent::mouse(row < 0 ? 0 : row, col < 0 ? 0 : col, buttons_));
}

void TerminalInputDecoder::legacyMouse(std::string_view report, std::vector<TerminalEvent>& out) {
    int cb = static_cast<std::uint8_t>(report[0]) - 32;
    int col = static_cast<std::uint8_t>(report[1]) - 33;
    int row = static_cast<std::uint8_t>(report[2]) - 33;
    if (cb < 0 || (cb & 64)) return;
    static constexpr std::uint16_t bit[] = {1, 4, 2, 0};
    if (!(cb & 32)) buttons_ = (cb & 3) == 3 ? 0 : static_cast<std::uint16_t>(buttons_ | bit[cb & 3]);
    out.push_back(InputEvent::mouse(row < 0 ? 0 : row, col < 0 ? 0 : col, buttons_));
}

}  // namespace tvk::host

#include "host/core/terminal_input.h"

#include <algorithm>
#include <utility>

namespace tvk::host {

namespace {

constexpr std::uint8_t Esc = 0x1B;
constexpr std::size_t MaxSequence = 64;  // longer sequences are consumed but not decoded

constexpr int MaxNumber = 1'000'000;     // larger numbers are as good as this one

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

void TerminalInputDecoder::feed(std::string_view bytes, std::int64_t now, std::vector<InputEvent>& out) {
    for (char c : bytes) put(static_cast<std::uint8_t>(c), now, out);
}

void TerminalInputDecoder::expire(std::int64_t now, std::vector<InputEvent>& out) {
    std::optional<std::int64_t> due = escDeadline();
    if (!due || now < *due) return;
    if (state_ == State::Escape) out.push_back(InputEvent::of(InputEvent::Kind::EscTap));
    state_ = State::Ground;
}

std::optional<std::int64_t> TerminalInputDecoder::escDeadline() const {
    if (state_ == State::Ground) return std::nullopt;
    std::int64_t due = state_ == State::Escape ? escAt_ + EscTimeoutMicros : lastByteAt_ + SequenceTimeoutMicros;
    return std::max(due, replyUntil_);
}

void TerminalInputDecoder::put(std::uint8_t b, std::int64_t now, std::vector<InputEvent>& out) {
    lastByteAt_ = now;
    switch (state_) {
    case State::Ground:
        ground(b, now, out);
        return;
    case State::Escape:
        escape(b, now, out);
        return;
    case State::Csi:
        if (b >= 0x40 && b <= 0x7E) {
            state_ = State::Ground;
            if (b == 'M' && seq_.empty()) {  // a mouse report without SGR: three raw bytes follow
                state_ = State::LegacyMouse;
            } else if (!overflow_) {
                csiFinal(b, out);
            }
        } else if (b >= 0x20 && b <= 0x3F) {
            if (seq_.size() < MaxSequence) seq_ += static_cast<char>(b);
            else overflow_ = true;
        } else {
            state_ = State::Ground;  // a byte that cannot be inside a sequence ends it
            ground(b, now, out);
        }
        return;
    case State::Ss3:
        if ((b >= '0' && b <= '9') || b == ';') return;  // modifiers before the final byte
        state_ = State::Ground;
        if (b < 0x40 || b > 0x7E) ground(b, now, out);
        return;
    case State::String:  // OSC, DCS, APC, PM, SOS: up to BEL or ESC backslash
        if (b == 0x07) state_ = State::Ground;
        else if (b == Esc) state_ = State::StringEscape;
        return;
    case State::StringEscape:
        if (b == '\\') {
            state_ = State::Ground;
        } else {
            escAt_ = now;
            escape(b, now, out);  // the string was cut short by a new sequence
        }
        return;
    case State::LegacyMouse:
        seq_ += static_cast<char>(b);
        if (seq_.size() == 3) {
            state_ = State::Ground;
            legacyMouse(out);
        }
        return;
    }
}

void TerminalInputDecoder::ground(std::uint8_t b, std::int64_t now, std::vector<InputEvent>& out) {
    if (b == Esc) {
        text_.reset();
        state_ = State::Escape;
        escAt_ = now;
        return;
    }
    if (b < 0x80 && !text_.pending()) {
        key(b == 0x7F ? 0x08 : b, out);  // the terminal's Backspace is the PC's
        return;
    }
    for (char c : text_.feed(b)) key(static_cast<std::uint8_t>(c), out);
}

void TerminalInputDecoder::escape(std::uint8_t b, std::int64_t now, std::vector<InputEvent>& out) {
    state_ = State::Ground;
    seq_.clear();
    overflow_ = false;
    switch (b) {
    case '[':
        state_ = State::Csi;
        return;
    case 'O':
        state_ = State::Ss3;
        return;
    case ']':
    case 'P':
    case '_':
    case '^':
    case 'X':
        state_ = State::String;
        return;
    case Esc:  // the first was a key of its own, as auto-repeat sends them
        out.push_back(InputEvent::of(InputEvent::Kind::EscTap));
        state_ = State::Escape;
        escAt_ = now;
        return;
    default:
        // Alt with a key: not a key of the drill, dropped; a non-ASCII byte is text again
        if (b >= 0x80) ground(b, now, out);
        return;
    }
}

void TerminalInputDecoder::key(std::uint8_t b, std::vector<InputEvent>& out) { out.push_back(InputEvent::keyOf(b)); }

void TerminalInputDecoder::csiFinal(std::uint8_t final, std::vector<InputEvent>& out) {
    char lead = seq_.empty() ? 0 : seq_[0];
    bool priv = lead == '<' || lead == '=' || lead == '>' || lead == '?';
    std::string_view body(seq_);
    if (priv) body.remove_prefix(1);
    Fields f = splitFields(body);
    if (priv) return reply(lead, final, f, body.find('$') != std::string_view::npos, out);
    if (final == 'u') return kittyKey(f, out);
    if (final == 'R' && f.size() == 2 && f[1].size() == 1) return cursorReport(f, out);
    // The protocol's other keys (arrows, F1..F12, Home...) type nothing; only whether they are
    // held matters. A report without an event type may be a reply, never a key held.
    bool functional = final == '~' || (final >= 'A' && final <= 'S');
    if (functional && field(f, 1, 1, 0) > 0) noteHeld(field(f, 0, 0, 1) * 128 + final, field(f, 1, 1, 0));
}

// The answer to a cursor-position query; legacy F3 with modifiers looks the same, and is no
// key of the drill either way.
void TerminalInputDecoder::cursorReport(const Fields& f, std::vector<InputEvent>& out) {
    InputEvent e = InputEvent::of(InputEvent::Kind::CursorReport);
    e.row = field(f, 0, 0, 1) - 1;
    e.col = field(f, 1, 0, 1) - 1;
    out.push_back(e);
}

void TerminalInputDecoder::reply(char lead, std::uint8_t final, const Fields& f, bool dollar,
                                 std::vector<InputEvent>& out) {
    using K = InputEvent::Kind;
    if (lead == '<' && (final == 'M' || final == 'm')) {
        sgrMouse(f, final == 'm', out);
    } else if (lead == '?' && final == 'u') {
        out.push_back(InputEvent::of(K::KittyReply, field(f, 0, 0, 0)));
    } else if (lead == '?' && final == 'c') {
        out.push_back(InputEvent::of(K::AttributesReply));
    } else if (lead == '?' && final == 'y' && dollar && field(f, 0, 0, 0) == 2026) {
        int state = field(f, 1, 0, 0);
        out.push_back(InputEvent::of(K::SyncReply, state == 1 || state == 2 ? 1 : 0));
    }
}

// CSI key-code:shifted-key:base-key ; modifiers:event ; text-code-points u
void TerminalInputDecoder::kittyKey(const Fields& f, std::vector<InputEvent>& out) {
    using K = InputEvent::Kind;
    constexpr int Shift = 1, Ctrl = 4, Locks = 64 | 128;
    constexpr int Repeat = 2, Release = 3;
    int code = field(f, 0, 0, 0);
    int mods = field(f, 1, 0, 1) - 1;
    int event = field(f, 1, 1, 1);
    noteHeld(code * 128 + 'u', event);
    if (code == Esc) {
        out.push_back(InputEvent::of(event == Release ? K::EscRelease : event == Repeat ? K::EscRepeat : K::EscPress));
        return;
    }
    if (event == Release) return;  // a release types nothing, Enter's included
    mods &= ~Locks;
    if (mods == Ctrl) {
        // the terminal no longer turns these into signals: the host raises them
        for (int k : {'c', 'z', '\\'})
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
void TerminalInputDecoder::typed(int cp, std::vector<InputEvent>& out) {
    constexpr int PrivateUseFirst = 0xE000, PrivateUseLast = 0xF8FF;
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= PrivateUseFirst && cp <= PrivateUseLast)) return;
    if (cp < 0x80) return key(static_cast<std::uint8_t>(cp), out);
    for (char c : text_.codePoint(static_cast<char32_t>(cp))) key(static_cast<std::uint8_t>(c), out);
}

void TerminalInputDecoder::noteHeld(int id, int event) {
    constexpr int Release = 3;
    constexpr int CapsLock = 57358, NumLock = 57360, LeftShift = 57441, Level5Shift = 57454;
    constexpr std::size_t MaxHeld = 16;  // more keys than hands hold; the oldest goes
    int code = id / 128;
    if ((code >= CapsLock && code <= NumLock) || (code >= LeftShift && code <= Level5Shift)) return;
    auto it = std::find_if(held_.begin(), held_.end(), [id](const HeldKey& h) { return h.id == id; });
    if (it != held_.end()) held_.erase(it);
    if (event == Release) return;
    if (held_.size() >= MaxHeld) held_.erase(held_.begin());
    held_.push_back({id, lastByteAt_});
}

bool TerminalInputDecoder::keysHeld(std::int64_t now) const {
    return std::any_of(held_.begin(), held_.end(), [now](const HeldKey& h) { return now - h.seen < LostReleaseMicros; });
}

void TerminalInputDecoder::sgrMouse(const Fields& f, bool release, std::vector<InputEvent>& out) {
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

void TerminalInputDecoder::legacyMouse(std::vector<InputEvent>& out) {
    int cb = static_cast<std::uint8_t>(seq_[0]) - 32;
    int col = static_cast<std::uint8_t>(seq_[1]) - 33;
    int row = static_cast<std::uint8_t>(seq_[2]) - 33;
    seq_.clear();
    if (cb < 0 || (cb & 64)) return;
    static constexpr std::uint16_t bit[] = {1, 4, 2, 0};
    if (!(cb & 32)) buttons_ = (cb & 3) == 3 ? 0 : static_cast<std::uint16_t>(buttons_ | bit[cb & 3]);
    out.push_back(InputEvent::mouse(row < 0 ? 0 : row, col < 0 ? 0 : col, buttons_));
}

}  // namespace tvk::host

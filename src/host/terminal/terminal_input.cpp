/*
 * Turns the raw bytes a terminal sends into key, mouse and reply events. feed() passes each byte
 * to put(), which acts on the current state, so a sequence split over two reads resumes where it
 * stopped. Finished CSI sequences go to csiFinal(), which splits their numbers into fields and
 * picks the mouse, kitty key or reply handling. Bytes alone cannot tell a lone ESC from the start
 * of a sequence, so the caller must also call expire(), at the latest when escDeadline() says. The
 * held mouse buttons are kept from one report to the next.
 */
#include "host/terminal/terminal_input.h"

#include <algorithm>
#include <csignal>
#include <utility>

namespace tvk::host {

namespace {

constexpr std::uint8_t Esc = 0x1B;
constexpr std::size_t MaxSequence = 64;  // longer sequences are consumed but not decoded

constexpr int MaxNumber = 1'000'000;     // larger numbers are as good as this one

using Fields = std::vector<std::vector<int>>;

// "1:2;3" -> {{1, 2}, {3}}; an empty number is -1.
Fields splitFields(std::string_view s) {
    // Starting with one empty number makes an empty text {{-1}}, never an empty list.
    Fields f(1, std::vector<int>(1, -1));
    for (char c : s) {
        if (c == ';') {
            f.emplace_back(1, -1);
        } else if (c == ':') {
            f.back().push_back(-1);
        } else if (c >= '0' && c <= '9') {
            int& v = f.back().back();
            // The -1 of an unset number gives way to the first digit: "12" goes -1, 1, 12. Capping
            // at each digit keeps the product at 10,000,009 or less, so it cannot overflow. Other
            // characters, such as the $ of a mode reply, are passed over.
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
    // For example, 57414 gives index 5, the carriage return, so keypad Enter acts as Enter.
    if (code > Kp0 + 9 && code <= Kp0 + 17) return static_cast<std::uint8_t>(rest[code - Kp0 - 10]);
    return std::nullopt;
}

}  // namespace

void TerminalInputDecoder::feed(std::string_view bytes, std::int64_t now, std::vector<InputEvent>& out) {
    for (char c : bytes) put(static_cast<std::uint8_t>(c), now, out);
}

// Only a lone ESC becomes an event when its time runs out; any other unfinished sequence is
// dropped silently, so that a lost final byte cannot swallow the keys typed later.
void TerminalInputDecoder::expire(std::int64_t now, std::vector<InputEvent>& out) {
    if (state_ == State::Escape && now - escAt_ >= EscTimeoutMicros) {
        state_ = State::Ground;
        out.push_back(InputEvent::of(InputEvent::Kind::EscTap));
    } else if (state_ != State::Ground && state_ != State::Escape && now - lastByteAt_ >= SequenceTimeoutMicros) {
        state_ = State::Ground;
    }
}

// These are the very instants at which expire() acts, so a wait that ends here finds something to
// expire. In Ground nothing is timed.
std::optional<std::int64_t> TerminalInputDecoder::escDeadline() const {
    if (state_ == State::Ground) return std::nullopt;
    if (state_ == State::Escape) return escAt_ + EscTimeoutMicros;
    return lastByteAt_ + SequenceTimeoutMicros;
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
            // Past the limit the bytes are still swallowed up to the final one; otherwise the tail
            // of a long sequence would arrive as typed keys.
            if (seq_.size() < MaxSequence) seq_ += static_cast<char>(b);
            else overflow_ = true;
        } else {
            state_ = State::Ground;  // a byte that cannot be inside a sequence ends it
            ground(b, now, out);
        }
        return;
    case State::Ss3:
        if ((b >= '0' && b <= '9') || b == ';') return;  // modifiers before the final byte
        // An SS3 key such as ESC O P is consumed without an event; only a byte that cannot be its
        // final one is read afresh.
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
        // The three bytes are taken whatever their value, as a coordinate may look like any other
        // character.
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
        // Half a multi-byte character is forgotten here, so that bytes after the sequence are not
        // joined to it.
        text_.reset();
        state_ = State::Escape;
        escAt_ = now;
        return;
    }
    if (b < 0x80 && !text_.pending()) {
        key(b == 0x7F ? 0x08 : b, out);  // the terminal's Backspace is the PC's
        return;
    }
    // The decoder may hold a byte back until its character is complete; each byte it then gives
    // out is a key event of its own.
    for (char c : text_.feed(b)) key(static_cast<std::uint8_t>(c), out);
}

void TerminalInputDecoder::escape(std::uint8_t b, std::int64_t now, std::vector<InputEvent>& out) {
    // Ground is the default for bytes that open nothing. Clearing the buffer here is what lets
    // both CSI and the three-byte mouse report start from empty.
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
    using K = InputEvent::Kind;
    char lead = seq_.empty() ? 0 : seq_[0];
    // The private marker keeps replies apart from keys: CSI ? 1 u reports the keyboard flags,
    // while CSI 97 u is the key a.
    bool priv = lead == '<' || lead == '=' || lead == '>' || lead == '?';
    std::string_view body(seq_);
    if (priv) body.remove_prefix(1);
    Fields f = splitFields(body);
    bool dollar = body.find('$') != std::string_view::npos;

    if (lead == '<' && (final == 'M' || final == 'm')) {
        sgrMouse(f, final == 'm', out);
    } else if (lead == '?' && final == 'u') {
        out.push_back(InputEvent::of(K::KittyReply, field(f, 0, 0, 0)));
    } else if (lead == '?' && final == 'c') {
        out.push_back(InputEvent::of(K::AttributesReply));
    } else if (lead == '?' && final == 'y' && dollar && field(f, 0, 0, 0) == 2026) {
        // States 1 (set) and 2 (reset) both mean that the terminal can switch synchronized output,
        // so "?2026;2$y" yields 1.
        int state = field(f, 1, 0, 0);
        out.push_back(InputEvent::of(K::SyncReply, state == 1 || state == 2 ? 1 : 0));
    } else if (!priv && final == 'u') {
        kittyKey(f, out);
    } else if (!priv && final == 'R' && f.size() == 2) {
        InputEvent e = InputEvent::of(K::CursorReport);
        // The terminal counts from 1 and the event from 0: CSI 24;80 R is row 23, column 79.
        e.row = field(f, 0, 0, 1) - 1;
        e.col = field(f, 1, 0, 1) - 1;
        out.push_back(e);
    }
}

void TerminalInputDecoder::kittyKey(const Fields& f, std::vector<InputEvent>& out) {
    using K = InputEvent::Kind;
    constexpr int Shift = 1, Ctrl = 4, Locks = 64 | 128;
    int code = field(f, 0, 0, 0);
    // Modifiers are sent with 1 added, so Ctrl alone arrives as 5 and becomes 4. The event type is
    // a subfield: 97;5:3 is the release of Ctrl-A.
    int mods = field(f, 1, 0, 1) - 1;
    int event = field(f, 1, 1, 1);  // 1 press, 2 repeat, 3 release
    if (code == Esc) {
        out.push_back(InputEvent::of(event == 3 ? K::EscRelease : event == 2 ? K::EscRepeat : K::EscPress));
        return;
    }
    if (event == 3) return;
    // With Num Lock on, Ctrl is 132 rather than 4; without this mask the exact comparison below
    // would miss Ctrl-C.
    mods &= ~Locks;
    if (mods == Ctrl) {
        // the terminal no longer turns these into signals, so they are raised here
        static constexpr std::pair<int, int> signalKeys[] = {{'c', SIGINT}, {'z', SIGTSTP}, {'\\', SIGQUIT}};
        for (auto [k, sig] : signalKeys)
            if (code == k) return out.push_back(InputEvent::of(K::Interrupt, sig));
        // The low five bits give the control code: a is 97, so Ctrl-A is 1.
        if (code >= '@' && code <= '~') key(static_cast<std::uint8_t>(code & 0x1F), out);
        return;
    }
    if (mods & ~Shift) return;  // Alt, Super, Hyper, Meta combinations are no keys of the drill
    if (auto k = keypadKey(code)) return key(*k, out);
    if (code == 13 || code == 9) return key(static_cast<std::uint8_t>(code), out);
    if (code == 127 || code == 8) return key(0x08, out);
    if (code >= 0x20 && code < 0x7F) {
        // The protocol reports the unshifted key, so Shift with a comes as 97 and is turned into
        // 65.
        bool upper = (mods & Shift) && code >= 'a' && code <= 'z';
        key(static_cast<std::uint8_t>(upper ? code - 32 : code), out);
    }
}

void TerminalInputDecoder::sgrMouse(const Fields& f, bool release, std::vector<InputEvent>& out) {
    int cb = field(f, 0, 0, 0);
    int col = field(f, 1, 0, 1) - 1;
    int row = field(f, 2, 0, 1) - 1;
    if (cb & (64 | 128)) return;  // wheel and extra buttons
    static constexpr std::uint16_t bit[] = {1, 4, 2, 0};  // left, middle, right
    // Bit 32 marks motion, which leaves the buttons alone. A release clears just the button it
    // names: with left and right held (3), releasing right (2) leaves 1.
    if (!(cb & 32)) {
        std::uint16_t b = bit[cb & 3];
        buttons_ = static_cast<std::uint16_t>(release ? buttons_ & ~b : buttons_ | b);
    }
    out.push_back(InputEvent::mouse(row < 0 ? 0 : row, col < 0 ? 0 : col, buttons_));
}

void TerminalInputDecoder::legacyMouse(std::vector<InputEvent>& out) {
    // Each value is sent with 32 added and coordinates count from 1, hence 33: the bytes 32, 33,
    // 33 are a left press at row 0, column 0.
    int cb = static_cast<std::uint8_t>(seq_[0]) - 32;
    int col = static_cast<std::uint8_t>(seq_[1]) - 33;
    int row = static_cast<std::uint8_t>(seq_[2]) - 33;
    seq_.clear();
    if (cb < 0 || (cb & 64)) return;
    static constexpr std::uint16_t bit[] = {1, 4, 2, 0};
    // A release here is code 3, which does not say which button went up, so all are cleared.
    if (!(cb & 32)) buttons_ = (cb & 3) == 3 ? 0 : static_cast<std::uint16_t>(buttons_ | bit[cb & 3]);
    out.push_back(InputEvent::mouse(row < 0 ? 0 : row, col < 0 ? 0 : col, buttons_));
}

}  // namespace tvk::host

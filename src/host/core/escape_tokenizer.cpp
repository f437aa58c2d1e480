/*
 * Cuts terminal input into tokens with a state machine fed one byte at a time. put dispatches on
 * the state; ground and escape handle a byte outside a sequence and one right after ESC, and the
 * other states fall back on them when a sequence is broken off. Time matters only through deadline
 * and expire, which the caller must poll, since a lone ESC cannot be told from the start of a
 * sequence until time has passed.
 */
#include "host/core/escape_tokenizer.h"

#include <algorithm>

namespace tvk::host {

namespace {
constexpr std::uint8_t Esc = 0x1B;
using K = EscapeToken::Kind;

EscapeToken token(K kind, std::uint8_t byte = 0, std::string_view params = {}, bool cut = false) {
    return {kind, byte, params, cut};
}
}  // namespace

std::optional<std::int64_t> EscapeTokenizer::deadline() const {
    if (state_ == State::Ground) return std::nullopt;
    // A lone ESC is timed from its own arrival, a sequence from its latest byte. An ESC at
    // 1,000,000 is due at 1,050,000, or at 1,200,000 if a reply is awaited until then.
    std::int64_t due = state_ == State::Escape ? escAt_ + EscTimeoutMicros : lastByteAt_ + SequenceTimeoutMicros;
    return std::max(due, replyUntil_);
}

std::optional<EscapeToken> EscapeTokenizer::expire(std::int64_t now) {
    std::optional<std::int64_t> due = deadline();
    if (!due || now < *due) return std::nullopt;
    // Read before the state is reset: only a lone ESC gives a token, a sequence is dropped without
    // one.
    bool tap = state_ == State::Escape;
    state_ = State::Ground;
    if (tap) return token(K::EscTap);
    return std::nullopt;
}

std::optional<EscapeToken> EscapeTokenizer::put(std::uint8_t b, std::int64_t now) {
    lastByteAt_ = now;
    switch (state_) {
    case State::Ground: return ground(b, now, false);
    case State::Escape: return escape(b, now);
    case State::Csi:
        if (b >= 0x40 && b <= 0x7E) {
            state_ = State::Ground;
            // With parameters, as in ESC [ < 0 ; 5 ; 3 M, the same final byte is an ordinary CSI.
            // params_ is empty here, so the three bytes can be gathered in it.
            if (b == 'M' && params_.empty()) {  // a mouse report without SGR: three raw bytes follow
                state_ = State::LegacyMouse;
                return std::nullopt;
            }
            // Parameters that overflowed are withheld whole, so a truncated list is not read as a
            // complete one.
            return token(K::Csi, b, overflow_ ? std::string_view() : std::string_view(params_), overflow_);
        }
        if (b >= 0x20 && b <= 0x3F) {
            if (params_.size() < MaxParams) params_ += static_cast<char>(b);
            else overflow_ = true;
            return std::nullopt;
        }
        state_ = State::Ground;  // a byte that cannot be inside a sequence ends it
        return ground(b, now, true);
    case State::Ss3:
        // They are dropped: ESC O 5 P gives the same token as ESC O P.
        if ((b >= '0' && b <= '9') || b == ';') return std::nullopt;  // modifiers before the final byte
        state_ = State::Ground;
        if (b < 0x40 || b > 0x7E) return ground(b, now, true);
        return token(K::Ss3, b);
    case State::String:  // up to BEL or ESC backslash
        if (b == 0x07) {
            state_ = State::Ground;
            return token(K::String);
        }
        if (b == Esc) state_ = State::StringEscape;
        return std::nullopt;
    case State::StringEscape:
        if (b == '\\') {
            state_ = State::Ground;
            return token(K::String);
        }
        escAt_ = now;
        // The ESC already taken counts as the start of that sequence, so a '[' here opens a CSI.
        return escape(b, now);  // the string was cut short by a new sequence
    case State::LegacyMouse:
        // Taken raw whatever the value: even 0x1B is data here.
        params_ += static_cast<char>(b);
        if (params_.size() < 3) return std::nullopt;
        state_ = State::Ground;
        return token(K::LegacyMouse, 0, params_);
    }
    return std::nullopt;
}

std::optional<EscapeToken> EscapeTokenizer::ground(std::uint8_t b, std::int64_t now, bool cut) {
    if (b == Esc) {
        state_ = State::Escape;
        escAt_ = now;
        return std::nullopt;
    }
    return token(K::Byte, b, {}, cut);
}

std::optional<EscapeToken> EscapeTokenizer::escape(std::uint8_t b, std::int64_t now) {
    state_ = State::Ground;
    params_.clear();
    overflow_ = false;
    switch (b) {
    case '[': state_ = State::Csi; return std::nullopt;
    case 'O': state_ = State::Ss3; return std::nullopt;
    case ']':
    case 'P':
    case '_':
    case '^':
    case 'X': state_ = State::String; return std::nullopt;
    case Esc:  // the first was a key of its own, as auto-repeat sends them
        state_ = State::Escape;
        // The second ESC now waits with a fresh timeout: ESC ESC [ A gives a tap, then a CSI
        // ending in A.
        escAt_ = now;
        return token(K::EscTap);
    default:
        // a non-ASCII byte is text again
        if (b >= 0x80) return token(K::Byte, b, {}, true);
        return token(K::Alt, b);
    }
}

}  // namespace tvk::host

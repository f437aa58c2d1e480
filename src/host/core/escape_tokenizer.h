#pragma once
// Terminal input cut into tokens, byte by byte, with no thought of what they mean: plain
// bytes, escape sequences (CSI with its parameters and final byte, SS3, the strings OSC, DCS,
// APC, PM and SOS), a lone ESC, ESC with a key, and the three raw bytes of a mouse report
// without SGR. What a sequence means is the decoder's (terminal_input.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tvk::host {

struct EscapeToken {
    enum class Kind {
        Byte,  // `byte` outside any sequence
        EscTap,  // an ESC nothing followed in time, or that another ESC followed
        Alt,  // ESC with an ASCII `byte`
        Csi,  // `params` (parameter and intermediate bytes) and the `byte` that ends it
        Ss3,  // SS3 with the `byte` that ends it
        String,  // a whole control string, its contents dropped
        LegacyMouse,  // `params`: the three bytes of an X10 mouse report
    };
    Kind kind = Kind::Byte;
    std::uint8_t byte = 0;
    std::string_view params;  // valid until the next byte is put
    // Byte: it cut short a sequence (or followed an ESC); Csi: its parameters were too long
    // to keep
    bool cut = false;
};

class EscapeTokenizer {
public:
    // A lone ESC becomes a key when nothing follows it for this long.
    static constexpr std::int64_t EscTimeoutMicros = 50'000;
    // A sequence left unfinished this long was typed (Alt+] opens a string), not sent by the
    // terminal, whose replies arrive whole: it is dropped so that later keys are keys again.
    static constexpr std::int64_t SequenceTimeoutMicros = 150'000;
    static constexpr std::size_t MaxParams = 64;  // longer sequences are consumed but not decoded

    // The token this byte completes, if any; every byte completes at most one.
    std::optional<EscapeToken> put(std::uint8_t b, std::int64_t nowMicros);
    // Until `untilMicros` a reply is on its way: a pending ESC or sequence is kept until then.
    void awaitReply(std::int64_t untilMicros) { replyUntil_ = untilMicros; }
    // When a pending ESC or unfinished sequence will be old enough; nullopt when none waits.
    std::optional<std::int64_t> deadline() const;
    // A pending ESC old enough is a key; an unfinished sequence old enough is dropped.
    std::optional<EscapeToken> expire(std::int64_t nowMicros);

private:
    enum class State { Ground, Escape, Csi, Ss3, String, StringEscape, LegacyMouse };
    std::optional<EscapeToken> ground(std::uint8_t b, std::int64_t now, bool cut);
    std::optional<EscapeToken> escape(std::uint8_t b, std::int64_t now);

    State state_ = State::Ground;
    std::int64_t escAt_ = 0;
    std::int64_t lastByteAt_ = 0;
    std::int64_t replyUntil_ = 0;
    std::string params_;
    bool overflow_ = false;
};

}  // namespace tvk::host

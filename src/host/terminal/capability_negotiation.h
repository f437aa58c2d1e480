#pragma once
// What the terminal can do, asked of it and read from its replies: the kitty keyboard
// protocol (its flags, and a fallback where the terminal takes too few), synchronized output,
// the glyph widths, and mlterm's second measure. Pure: each reply becomes the bytes to write
// and the settings for the host to apply; the host does the writing and the waiting.
//
// The replies are fenced by the device-attributes reply, which every terminal gives: once it
// is in, the replies to everything asked before it have come or never will.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "host/core/terminal_encoding.h"
#include "host/core/terminal_input.h"
#include "host/terminal/glyph_width_probe.h"
#include "host/terminal/modes.h"

namespace tvk::host {

// What one step of the negotiation asks of the host, in this order.
struct NegotiationStep {
    ModeSet modes;  // turned on first (or set again)
    bool again = false;
    std::string write;  // then these bytes
    std::optional<bool> synchronized;  // for the renderer
    std::optional<std::pair<int, bool>> glyphWidths;  // the renderer's: ambiguous (0 unknown), wide is two
    std::optional<bool> releaseReports;  // for the input feed: ESC's release is reported
    std::optional<std::int64_t> replyDeadline;  // for the decoder: a reply is due until then, 0 none
    bool redrawWhole = false;  // the probe wrote over a line of the screen
};

class CapabilityNegotiation {
public:
    // The kitty keyboard flags: disambiguate (1), event types (2), alternate keys (4), all
    // keys as escape codes (8), associated text (16). With 8 every key, Enter included, comes
    // as a report with its press, repeat and release told apart, its text inside; without 8 a
    // terminal may send the release of Enter as a plain CR, so only 1 is kept then.
    static constexpr int KittyWanted = 1 | 2 | 4 | 8 | 16;
    static constexpr int KittyEvents = 2 | 8;
    static constexpr int KittyFallback = 1;
    static constexpr const char* KittyQuery = "\x1b[?u";
    static constexpr const char* AttributesQuery = "\x1b[c";
    // The kitty keyboard flags, synchronized output, then device attributes.
    static constexpr const char* Queries = "\x1b[?u\x1b[?2026$p\x1b[c";
    static constexpr std::int64_t SilentTerminalMicros = 1'000'000;  // no reply by then: none will come

    // `mlterm`: the terminal is mlterm (it sets MLTERM for its children).
    CapabilityNegotiation(GlyphEncoder& glyphs, bool mlterm) : glyphs_(glyphs), mlterm_(mlterm) {}

    // The queries at start-up, on a window `columns` wide.
    NegotiationStep start(int columns, std::int64_t now);

    struct Context {
        std::int64_t now = 0;
        int columns = 0;
        bool leaving = false;  // the terminal is being handed back: nothing new is turned on
        bool presented = false;  // a screen is drawn, which a new probe would write over
    };
    // A reply; any other event asks nothing.
    NegotiationStep take(const TerminalReply& e, const Context& c);

    // Handing back: reports already on their way would reach the shell, so the terminal is
    // asked once more, where it answers, and read up to its answer.
    NegotiationStep leave();
    // The terminal answers queries, or has not yet had time to show it does not.
    bool answers(std::int64_t now) const { return attributesAnswer_ || now - start_ < SilentTerminalMicros; }
    bool awaiting() const { return repliesAwaited_ > 0; }
    void stopAwaiting() { repliesAwaited_ = 0; }

    bool probing() const { return probe_.waiting(); }
    // The terminal reports every key's release.
    bool kittyReleases() const { return kitty_ == Kitty::On && (kittyFlags_ & KittyEvents) == KittyEvents; }
    // The modes found to be wanted, to turn on again after a stop; the kitty flags only
    // where `kitty`.
    ModeSet modes(bool kitty) const;
    // What to ask again with them: the kitty flags were pushed and not yet answered.
    std::string reasking(bool kitty) const { return kitty && kitty_ == Kitty::Asked ? KittyQuery : ""; }

private:
    void kittyReply(int flags, const Context& c, NegotiationStep& s);
    void attributes(const Context& c, NegotiationStep& s);
    void probed(const Context& c, NegotiationStep& s);

    GlyphEncoder& glyphs_;
    GlyphWidthProbe probe_;
    bool mlterm_;
    bool mltermWidened_ = false;
    std::int64_t start_ = 0;
    enum class Kitty { Absent, Asked, On } kitty_ = Kitty::Absent;
    int kittyFlags_ = 0;  // the flags the terminal took
    bool synchronized_ = false;
    bool attributesAnswer_ = false;  // the terminal answers device attribute queries
    int repliesAwaited_ = 0;
    int fencesBeforeProbe_ = 0;  // attribute replies that answer earlier queries
};

}  // namespace tvk::host

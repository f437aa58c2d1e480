#include "host/terminal/capability_negotiation.h"

namespace tvk::host {

NegotiationStep CapabilityNegotiation::start(int columns, std::int64_t now) {
    start_ = now;
    NegotiationStep s;
    s.write = probe_.start(glyphs_, columns) + Queries;
    repliesAwaited_ = 1;
    s.replyDeadline = now + SilentTerminalMicros;
    return s;
}

NegotiationStep CapabilityNegotiation::take(const TerminalReply& e, const Context& c) {
    using K = TerminalReply::Kind;
    NegotiationStep s;
    switch (e.kind) {
    case K::Kitty: kittyReply(e.value, c, s); break;
    case K::Sync:
        synchronized_ = e.value != 0;
        s.synchronized = synchronized_;
        s.modes.set(Mode::Synchronized, synchronized_);
        break;
    case K::Attributes: attributes(c, s); break;
    case K::CursorReport:
        if (probe_.waiting()) {
            probe_.report(e.row, e.col);
            if (!probe_.waiting()) probed(c, s);
        }
        break;
    }
    return s;
}

// The first reply says the protocol is there: our flags are pushed and asked for again. The
// second says which of them the terminal took.
void CapabilityNegotiation::kittyReply(int flags, const Context& c, NegotiationStep& s) {
    if (kitty_ == Kitty::Absent) {
        if (c.leaving) return;
        kitty_ = Kitty::Asked;
        s.modes.set(Mode::KittyKeys).kittyFlags = KittyWanted;
        s.write = KittyQuery;
    } else if (kitty_ == Kitty::Asked) {
        kitty_ = Kitty::On;
        kittyFlags_ = flags;
        if ((flags & KittyEvents) != KittyEvents && flags != KittyFallback) {
            kittyFlags_ = KittyFallback;
            // while leaving the flags are popped already: the fallback waits for the next push
            if (!c.leaving) {
                s.modes.set(Mode::KittyKeys).kittyFlags = KittyFallback;
                s.again = true;
            }
        }
        s.releaseReports = kittyReleases();
    }
}

void CapabilityNegotiation::attributes(const Context& c, NegotiationStep& s) {
    attributesAnswer_ = true;
    if (repliesAwaited_ > 0) --repliesAwaited_;
    if (repliesAwaited_ == 0) s.replyDeadline = 0;
    if (probe_.waiting() && fencesBeforeProbe_ > 0) {
        --fencesBeforeProbe_;
    } else if (probe_.waiting()) {
        probe_.close();
        probed(c, s);
    }
}

void CapabilityNegotiation::probed(const Context& c, NegotiationStep& s) {
    // mlterm clips a one-cell ambiguous glyph drawn from a CJK font, and can be asked for two
    // cells until tvk ends: measured again then.
    if (probe_.ambiguous() == 1 && mlterm_ && !mltermWidened_ && !c.leaving) {
        mltermWidened_ = true;
        s.modes.set(Mode::MltermWide);
        s.write = probe_.start(glyphs_, c.columns) + AttributesQuery;
        s.redrawWhole = c.presented;
        ++repliesAwaited_;
        s.replyDeadline = c.now + SilentTerminalMicros;
        fencesBeforeProbe_ = 1;  // the first probe's own fence is still on its way
        return;
    }
    s.glyphWidths = std::pair{probe_.ambiguous(), probe_.wideIsTwo()};
}

NegotiationStep CapabilityNegotiation::leave() {
    NegotiationStep s;
    if (attributesAnswer_) {
        s.write = AttributesQuery;
        ++repliesAwaited_;
    }
    return s;
}

ModeSet CapabilityNegotiation::modes(bool kitty) const {
    ModeSet m;
    m.set(Mode::Synchronized, synchronized_).set(Mode::MltermWide, mltermWidened_);
    if (kitty && kitty_ != Kitty::Absent)
        m.set(Mode::KittyKeys).kittyFlags = kitty_ == Kitty::On ? kittyFlags_ : KittyWanted;
    return m;
}

}  // namespace tvk::host

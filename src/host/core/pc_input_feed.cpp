/*
 * Passes input events to the emulated PC and keeps the deadline of a held ESC: take sets it or
 * moves it on, and update lets the key go at the first call that finds it reached.
 */
#include "host/core/pc_input_feed.h"

namespace tvk::host {

namespace {
constexpr std::uint8_t EscKey = 0x1B;
}

bool PcInputFeed::take(const InputEvent& e, std::int64_t now, platform::Pc& pc) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::Key: pc.typeKey(e.key); break;
    case K::EscTap:
        pc.typeKey(EscKey);
        pc.setKeyHeld(EscKey, true);
        timedEsc_ = true;
        escUntil_ = now + EscHoldMicros;
        break;
    case K::EscPress:
    case K::EscRepeat:
        pc.typeKey(EscKey);
        pc.setKeyHeld(EscKey, true);
        timedEsc_ = true;
        // A press is timed even where releases are reported, only with the longer limit, so update
        // can always end it.
        escUntil_ = now + (releaseReports_ ? LostReleaseMicros : EscHoldMicros);
        break;
    case K::EscRelease:
        pc.setKeyHeld(EscKey, false);
        timedEsc_ = false;
        break;
    case K::Mouse:
        pc.movePointerToCell(e.row, e.col);
        pc.setButtons(e.buttons);
        break;
    // Interrupt ends up here: the PC gets nothing.
    default: return false;
    }
    return true;
}

void PcInputFeed::update(std::int64_t now, platform::Pc& pc) {
    if (timedEsc_ && now >= escUntil_) {
        pc.setKeyHeld(EscKey, false);
        timedEsc_ = false;
    }
}

}  // namespace tvk::host

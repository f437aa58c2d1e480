#include "host/core/pc_input_feed.h"

namespace tvk::host {

namespace {
constexpr std::uint8_t EscKey = 0x1B;
}

bool PcInputFeed::take(const InputEvent& e, std::int64_t now, platform::Pc& pc) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::Key:
        pc.typeKey(e.key);
        break;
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
        escUntil_ = now + (releaseReports_ ? TerminalInputDecoder::LostReleaseMicros : EscHoldMicros);
        break;
    case K::EscRelease:
        pc.setKeyHeld(EscKey, false);
        timedEsc_ = false;
        break;
    case K::Mouse: {
        std::uint16_t before = reports_.empty() ? deliveredButtons_ : reports_.back().buttons;
        bool move = e.buttons == before;
        if (move && !reports_.empty() && reports_.back().move) {
            reports_.back().row = e.row;  // a move after a move: only the latest counts
            reports_.back().col = e.col;
        } else {
            if (reports_.size() >= MaxQueuedReports) reports_.pop_front();
            reports_.push_back({e.row, e.col, e.buttons, move});
        }
        break;
    }
    default:
        return false;
    }
    return true;
}

void PcInputFeed::update(std::int64_t now, platform::Pc& pc, bool mouseRead) {
    if (timedEsc_ && now >= escUntil_) {
        pc.setKeyHeld(EscKey, false);
        timedEsc_ = false;
    }
    // after a button change the rest waits for the next frame, so the reads of that frame
    // see the pointer where the button went down or up
    std::int64_t frame = now * platform::FrameClock::FramesPerSecond / 1'000'000;
    if (frame == changeFrame_) return;
    while (!reports_.empty()) {
        const Report& r = reports_.front();
        bool change = r.buttons != deliveredButtons_;
        if (change && !mouseRead) break;
        pc.movePointerToCell(r.row, r.col);
        reports_.pop_front();
        if (change) {
            pc.setButtons(r.buttons);
            deliveredButtons_ = r.buttons;
            changeFrame_ = frame;
            break;
        }
    }
}

}  // namespace tvk::host

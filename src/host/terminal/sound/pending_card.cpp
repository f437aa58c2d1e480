/*
 * Opens the card on another thread; the first tone or bell waits for the result and keeps it,
 * since a future yields once.
 */
#include "host/terminal/sound/pending_card.h"

#include "host/core/sound/bell_output.h"

namespace tvk::host {

PendingCard::PendingCard(std::function<void()> bell)
    : bell_(std::move(bell)), opening_(std::async(std::launch::async, [] { return CardOutput::open(); })) {}

SoundOutput& PendingCard::opened() {
    if (!out_) {
        out_ = opening_.get();
        if (!out_) out_ = std::make_unique<BellOutput>(std::move(bell_));
    }
    return *out_;
}

}  // namespace tvk::host

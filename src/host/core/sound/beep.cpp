/*
 * Mixes a short note into a caller's buffer, block by block, and leaves the buffer alone once the
 * note has died away.
 */
#include "host/core/sound/beep.h"

#include <algorithm>
#include <array>

namespace tvk::host {

void Beep::start() {
    wave_.setFrequency(Hz);
    // At 48000 samples a second this is 6000 samples.
    left_ = static_cast<std::size_t>(wave_.sampleRate() * Seconds);
}

void Beep::addTo(float* out, std::size_t count) {
    std::array<float, 256> block;
    while (count > 0 && (left_ > 0 || wave_.sounding() || tail_ > 0)) {
        std::size_t n = std::min(count, block.size());
        if (left_ > 0) {
            // The block stops where the note ends, so the frequency drops to 0 at that exact
            // sample.
            n = std::min(n, left_);
        } else if (!wave_.sounding()) {
            n = std::min(n, tail_);  // the wave gives each sample out one late
            tail_ -= n;
        }
        wave_.render(block.data(), n);
        for (std::size_t i = 0; i < n; ++i) out[i] += block[i];
        out += n;
        count -= n;
        if (left_ > 0 && (left_ -= n) == 0) {
            wave_.setFrequency(0.0);  // it ends on its next edge
            tail_ = 1;
        }
    }
}

}  // namespace tvk::host

#include "platform/frame_clock.h"

namespace tvk::platform {

namespace {
constexpr std::int64_t MicrosPerSecond = 1'000'000;
}

std::int64_t FrameClock::frameAt(std::int64_t micros) const {
    std::int64_t since = micros > origin_ ? micros - origin_ : 0;
    return base_ + since * FramesPerSecond / MicrosPerSecond;
}

std::int64_t FrameClock::nextBoundary(std::int64_t micros) const {
    std::int64_t next = frameAt(micros) - base_ + 1;
    // rounded up, so that the boundary lies inside the frame it begins
    return origin_ + (next * MicrosPerSecond + FramesPerSecond - 1) / FramesPerSecond;
}

void FrameClock::restartAt(std::int64_t micros) {
    base_ = frameAt(micros) + 1;
    if (micros > origin_) origin_ = micros;
}

}  // namespace tvk::platform

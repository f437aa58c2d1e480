#pragma once
// The 60 Hz frame grid on the host's steady clock. It starts with the clock and begins anew
// where input ends a frame early, so that every frame after that one has its full length.
#include <cstdint>

namespace tvk::platform {

class FrameClock {
public:
    static constexpr int FramesPerSecond = 60;

    std::int64_t frameAt(std::int64_t micros) const;
    // The first microsecond of the frame after the one at `micros`.
    std::int64_t nextBoundary(std::int64_t micros) const;
    // The frame running at `micros` ends there, and the next one begins.
    void restartAt(std::int64_t micros);

private:
    std::int64_t origin_ = 0;  // where frame base_ began
    std::int64_t base_ = 0;
};

}  // namespace tvk::platform

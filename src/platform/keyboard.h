#pragma once
// The type-ahead queue that the DOS key functions read, and the held-key map.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>

namespace tvk::platform {

class Keyboard {
public:
    static constexpr std::size_t Capacity = 15;  // the BIOS buffer holds 15 keys; more are lost

    void push(std::uint8_t byte);
    std::optional<std::uint8_t> pop();
    bool empty() const { return queue_.empty(); }
    void flush() { queue_.clear(); }

    void setHeld(std::uint8_t key, bool down) { held_[key] = down; }
    bool held(std::uint8_t key) const { return held_[key]; }
    bool anyHeld() const;

private:
    std::deque<std::uint8_t> queue_;
    std::array<bool, 256> held_{};
};

}  // namespace tvk::platform

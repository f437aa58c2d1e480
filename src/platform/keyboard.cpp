#include "platform/keyboard.h"

namespace tvk::platform {

void Keyboard::push(std::uint8_t byte) {
    if (queue_.size() < Capacity) queue_.push_back(byte);
}

std::optional<std::uint8_t> Keyboard::pop() {
    if (queue_.empty()) return std::nullopt;
    std::uint8_t b = queue_.front();
    queue_.pop_front();
    return b;
}

}  // namespace tvk::platform

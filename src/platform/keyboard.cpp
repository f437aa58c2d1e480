#include "platform/keyboard.h"

#include <algorithm>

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

// std::any_of rather than the ranges form, which emscripten's libc++ lacks
bool Keyboard::anyHeld() const {
    return std::any_of(held_.begin(), held_.end(), [](bool h) { return h; });
}

}  // namespace tvk::platform

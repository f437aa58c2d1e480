#pragma once
// The bytes of double-byte Shift-JIS characters, as the text screen holds them.
#include <cstdint>

namespace tvk::platform {

// A byte that starts a double-byte character.
constexpr bool isSjisLeadByte(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// A byte that can follow a lead byte as the second half of its character.
constexpr bool canFollowSjisLead(std::uint8_t b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

}  // namespace tvk::platform

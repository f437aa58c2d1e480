#pragma once
// What the TVK_* environment variables ask of the host, read and checked once before the
// terminal is touched, so that a mistyped value is an error rather than a silent default.
#include <cstdint>
#include <optional>
#include <string>

#include "host/core/terminal_colours.h"
#include "platform/machine_kind.h"

namespace tvk::host {

struct HostSettings {
    std::uint16_t machineMode = platform::PcAtBit;  // TVK_MACHINE: at, pc98, other (0)
    bool mousePresent = true;  // TVK_MOUSE: on, off
    std::string sound;  // TVK_SOUND: "" or card, off, bell, wav:FILE
    ColourMode colours = ColourMode::Dos;  // TVK_COLORS: dos, dos-exact, terminal
};

// Nothing, with a message naming the variable and the values it takes (in Japanese, then
// English), when one is not understood. A variable set to the empty string counts as unset.
std::optional<HostSettings> hostSettingsFromEnvironment(std::string& error);

}  // namespace tvk::host

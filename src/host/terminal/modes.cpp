/*
 * Joins the table's byte strings for the wanted modes into one string.
 */
#include "host/terminal/modes.h"

namespace tvk::host {

std::string modeOnBytes(const ModeSet& modes, bool again) {
    std::string out;
    for (const auto& m : Modes) {
        if (!modes.has(m.mode)) continue;
        for (const char* p = again ? m.again : m.on; *p; ++p) {
            // With kittyFlags 31, ">#u" comes out as ">31u".
            if (*p == '#') out += std::to_string(modes.kittyFlags);
            else out += *p;
        }
    }
    return out;
}

}  // namespace tvk::host

#pragma once
// Text from a file or a file name, made safe to print: no control byte may reach the terminal,
// where it would be taken as a command.
#include <string>

namespace tvk::app {

inline std::string withoutControls(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}

}  // namespace tvk::app

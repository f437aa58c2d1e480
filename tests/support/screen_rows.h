#pragma once
// A row of the emulated screen as its raw bytes, trailing spaces dropped.
#include <string>

#include "platform/text_screen.h"

namespace tvk::test {

inline std::string rowBytes(const platform::TextScreen& screen, int r) {
    std::string s;
    for (int c = 0; c < platform::TextScreen::Cols; ++c) s += static_cast<char>(screen.at(r, c).ch);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace tvk::test

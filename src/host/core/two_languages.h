#pragma once
// Messages for the learner come in Japanese with English beside them, as the notice for a
// window too small does: a line of each, the Japanese first, in UTF-8.
#include <string>
#include <string_view>

namespace tvk::host {

inline std::string inTwoLanguages(std::string_view japanese, std::string_view english) {
    std::string out(japanese);
    out += '\n';
    out += english;
    return out;
}

}  // namespace tvk::host

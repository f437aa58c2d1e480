#pragma once
// What the question view shows of a drill: its questions' first lines and numbered choices,
// read from the problem file by the drill's own loader.
#include <optional>
#include <string>
#include <vector>

namespace tvk::app {

struct DrillText {
    std::string file;  // as found
    std::string label;  // Shift-JIS, without its line end: what the history's records end with
    std::vector<std::string> firstLines;  // question n at n - 1, Shift-JIS, without the line end
    std::vector<std::vector<std::string>> choices;  // the numbered choices; none for free form
};

// Nothing when the drill would not load it. Uses the drill's state: the emulated PC must be
// installed.
std::optional<DrillText> readDrillText(const std::string& path);

}  // namespace tvk::app

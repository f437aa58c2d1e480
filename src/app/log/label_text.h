#pragma once
// A drill's label from the history (Shift-JIS) as UTF-8 that is safe to print: control
// bytes from the file would be taken by a terminal as commands, so they show as '?'.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tvk::app {

std::string labelUtf8(std::string_view sjis);

// A history holds few drills, each many times: their conversions are kept, up to a bound.
class LabelCache {
public:
    static constexpr std::size_t Kept = 256;
    const std::string& operator()(std::string_view sjis);

private:
    std::map<std::string, std::string, std::less<>> utf8_;
};

}  // namespace tvk::app

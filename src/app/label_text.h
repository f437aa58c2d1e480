#pragma once
// A drill's label from the history (Shift-JIS) as UTF-8 that is safe to print: control
// bytes from the file would be taken by a terminal as commands, so they show as '?'.
#include <string>
#include <string_view>

namespace tvk::app {

std::string labelUtf8(std::string_view sjis);

// Runs of one drill come together; this keeps the last conversion.
class LabelCache {
public:
    const std::string& operator()(std::string_view sjis);

private:
    std::string sjis_, utf8_;
    bool filled_ = false;
};

}  // namespace tvk::app

#pragma once
// A long option that takes a value, given as "--name VALUE" or as "--name=VALUE".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tvk::app {

struct LongOption {
    bool given = false;  // args[i] is the option
    std::optional<std::string_view> value;  // nothing when the line ends after "--name"
};

// Steps i past a value taken from the next argument.
LongOption longOption(const std::vector<std::string>& args, std::size_t& i, std::string_view name);

}  // namespace tvk::app

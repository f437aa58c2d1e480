/*
 * Matches args[i] against one option name and returns its value as a view into args, which must
 * outlive it; "--show=" gives an empty value, not a missing one.
 */
#include "app/common/long_option.h"

namespace tvk::app {

LongOption longOption(const std::vector<std::string>& args, std::size_t& i, std::string_view name) {
    std::string_view arg = args[i];
    if (arg == name) {
        if (i + 1 == args.size()) return {true, std::nullopt};
        return {true, std::string_view(args[++i])};
    }
    if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=')
        return {true, arg.substr(name.size() + 1)};
    return {};
}

}  // namespace tvk::app

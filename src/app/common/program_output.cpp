#include "app/common/program_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace tvk::app {

namespace {
const std::pair<std::string_view, CommonOption> CommonOptions[] = {
    {"-h", CommonOption::Help},
    {"--help", CommonOption::Help},
    {"-V", CommonOption::Version},
    {"--version", CommonOption::Version},
};
}  // namespace

CommonOption commonOption(std::string_view arg) {
    for (const auto& [name, option] : CommonOptions)
        if (arg == name) return option;
    return CommonOption::None;
}

std::string versionLine(const char* program) { return std::string(program) + " " TVK_VERSION "\n"; }

int printText(const char* program, const std::string& text) {
    bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) == 0 && written) return 0;
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program, std::strerror(errno));
    return 2;
}

int refuseCommandLine(const char* program, const std::string& error, const char* usage) {
    std::fprintf(stderr, "%s: %s\n%s", program, error.c_str(), usage);
    return 2;
}

}  // namespace tvk::app

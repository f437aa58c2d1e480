/*
 * Prints what a command-line program says about itself: help and version text, refusals and
 * messages. Requested text goes to standard output, complaints to standard error, and the
 * functions that return an int give the program's exit status, 0 or 2.
 */
#include "app/common/program_output.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "app/common/locale_text.h"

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
    // fwrite may only fill the buffer, so a full disk can first show at the flush; both results
    // must be good.
    if (std::fflush(stdout) == 0 && written) return 0;
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program, std::strerror(errno));
    return 2;
}

int refuseCommandLine(const char* program, const std::string& error) {
    std::fprintf(stderr, "%s: %s; try '%s --help'\n", program, error.c_str(), program);
    return 2;
}

void printMessage(const char* program, const std::string& lines) {
    LocaleText text;
    std::string_view rest(lines);
    while (!rest.empty()) {
        auto end = rest.find('\n');
        // Without a newline, end is npos and substr takes the whole rest, so "a\nb" and "a\nb\n"
        // both print two lines, each after the program's name.
        std::string line(rest.substr(0, end));
        std::fprintf(stderr, "%s: %s\n", program, text(line).c_str());
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
}

bool japaneseMessages() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset. The first one with a value decides alone: LC_ALL=C
        // gives English even when LANG=ja_JP.UTF-8.
        if (!value || !*value) continue;
        std::string_view locale(value);
        return locale == "ja" || locale.starts_with("ja_") || locale.starts_with("ja.");
    }
    return false;
}

int printHelp(const char* program, const char* english, const char* japanese) {
    if (!japaneseMessages()) return printText(program, english);
    LocaleText text;
    return printText(program, text(japanese));
}

}  // namespace tvk::app

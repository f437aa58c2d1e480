/*
 * Gives the programs' common answers and exit statuses. Requested text goes to standard output
 * through printText, which returns 0 once flushed and 2 otherwise; refusals and messages go to
 * standard error. Messages and the Japanese help pass through LocaleText first.
 */
#include "app/common/program_output.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "app/common/locale_text.h"
#include "app/common/standard_streams.h"
#include "platform/environment.h"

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
    writeOut(text);
    // Buffered output can fail as late as the flush, so success is decided here.
    if (flushOut()) return 0;
    writeErr(std::string(program) + ": cannot write to standard output: " + std::strerror(errno) + "\n");
    return 2;
}

int refuseCommandLine(const char* program, const std::string& error) {
    writeErr(std::string(program) + ": " + error + "; try '" + program + " --help'\n");
    return 2;
}

void printMessage(const char* program, const std::string& lines) {
    LocaleText text;
    std::string_view rest(lines);
    while (!rest.empty()) {
        auto end = rest.find('\n');
        std::string line(rest.substr(0, end));
        writeErr(std::string(program) + ": " + text(line) + "\n");
        // Without a final newline the rest is consumed whole, which ends the loop; a trailing
        // newline adds no empty line.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
}

bool japaneseMessages() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string locale = platform::environmentText(name);
        // The first variable with text decides, even against Japanese: LC_ALL=C with
        // LANG=ja_JP.UTF-8 gives English.
        if (locale.empty()) continue;
        // The separator after "ja" keeps out longer language codes that merely begin with those
        // letters.
        return locale == "ja" || locale.starts_with("ja_") || locale.starts_with("ja.");
    }
    return platform::systemLanguageJapanese();
}

int printHelp(const char* program, const char* english, const char* japanese) {
    if (!japaneseMessages()) return printText(program, english);
    LocaleText text;
    return printText(program, text(japanese));
}

}  // namespace tvk::app

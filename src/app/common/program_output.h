#pragma once
// The answers to --help and --version, common to the programs.
#include <optional>
#include <string>
#include <string_view>

namespace tvk::app {

enum class CommonOption { None, Help, Version };

// -h and --help, -V and --version: what every program answers alike.
CommonOption commonOption(std::string_view arg);

// "PROGRAM VERSION", with the version the programs were built as.
std::string versionLine(const char* program);

// Writes text to standard output and returns the exit status: 0, or 2 with a message on
// standard error when it did not all arrive (a full disk, a closed pipe).
int printText(const char* program, const std::string& text);

// A command line that cannot be used: one line on standard error naming the fault and the
// way to the help; status 2.
int refuseCommandLine(const char* program, const std::string& error);

// A message of one or more lines (UTF-8; the host's come in Japanese, then English) on
// standard error, each line after "PROGRAM: ", in the locale's encoding.
void printMessage(const char* program, const std::string& lines);

// Whether messages are to be in Japanese: the locale's messages category (LC_ALL, then
// LC_MESSAGES, then LANG) names the Japanese language; where none is set, on Windows, the
// language Windows shows itself in is Japanese.
bool japaneseMessages();

// --help: the Japanese text under a Japanese locale, in the locale's encoding; else English.
int printHelp(const char* program, const char* english, const char* japanese);

// What a program answers before its work: a command line it cannot use, --help, --version.
// Nothing when it is to go on.
template <class Line>
std::optional<int> answerCommandLine(const char* program, const char* usage, const char* usageJapanese,
                                     const std::optional<Line>& line, const std::string& error) {
    if (!line) return refuseCommandLine(program, error);
    if (line->help) return printHelp(program, usage, usageJapanese);
    if (line->version) return printText(program, versionLine(program));
    return std::nullopt;
}

}  // namespace tvk::app

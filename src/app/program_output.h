#pragma once
// The answers to --help and --version, common to the programs.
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

}  // namespace tvk::app

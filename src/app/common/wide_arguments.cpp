/*
 * Turns the wide command line into UTF-8 strings, keeps them beside a null-ended pointer array,
 * and runs a program's main over that array once the console is set up.
 */
#include "app/common/wide_arguments.h"

#include <windows.h>

#include "app/common/utf8_console.h"

namespace tvk::app {

std::string utf8FromWide(std::wstring_view wide) {
    if (wide.empty()) return {};
    // This call only measures: one kana, a single UTF-16 unit, gives n = 3. The next one writes.
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

Utf8Arguments::Utf8Arguments(int argc, wchar_t** argv) {
    for (int i = 0; i < argc; ++i) strings_.push_back(utf8FromWide(argv[i]));
    // Pointers wait until all strings are in: a growing vector moves its strings, and short ones
    // carry their characters along.
    for (auto& s : strings_) pointers_.push_back(s.data());
    pointers_.push_back(nullptr);
}

// The views point into strings_, so they hold only while this object lives.
std::vector<std::string_view> Utf8Arguments::afterProgram() const {
    std::vector<std::string_view> out;
    for (std::size_t i = 1; i < strings_.size(); ++i) out.push_back(strings_[i]);
    return out;
}

int withUtf8Arguments(int argc, wchar_t** argv, int (*program)(int argc, char** argv)) {
    useUtf8Console();
    Utf8Arguments args(argc, argv);
    return program(args.argc(), args.argv());
}

}  // namespace tvk::app

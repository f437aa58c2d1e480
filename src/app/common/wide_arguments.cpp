/*
 * Converts the UTF-16 arguments into UTF-8 strings the object owns, and builds a main-style array
 * of pointers into them. The strings are settled first and point() runs last, because a pointer
 * goes stale once its string moves or is replaced.
 */
#include "app/common/wide_arguments.h"

#include <windows.h>

#include "app/common/wildcard_files.h"

namespace tvk::app {

std::string utf8FromWide(std::wstring_view wide) {
    if (wide.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

Utf8Arguments::Utf8Arguments(int argc, wchar_t** argv, Wildcards wildcards) {
    for (int i = 0; i < argc; ++i) {
        std::string arg = utf8FromWide(argv[i]);
        // Argument 0 is the program's own name, so it is neither translated nor expanded.
        if (i > 0 && arg == "/?") arg = "--help";
        // a pattern that matches nothing stays as typed, so that the program names it
        bool pattern = i > 0 && wildcards == Wildcards::Expanded && !arg.starts_with('-') && !arg.starts_with('/') &&
                       hasWildcard(arg);
        std::vector<std::string> files = pattern ? filesMatching(arg) : std::vector<std::string>{};
        if (files.empty()) strings_.push_back(std::move(arg));
        else strings_.insert(strings_.end(), files.begin(), files.end());
    }
    point();
}

// Must follow each change to strings_: a short string can keep its characters inside the object,
// so even a vector that only grows may move them.
void Utf8Arguments::point() {
    pointers_.clear();
    for (auto& s : strings_) pointers_.push_back(s.data());
    pointers_.push_back(nullptr);
}

// The views point into strings_ and hold until replace() or the end of this object.
std::vector<std::string_view> Utf8Arguments::afterProgram() const {
    std::vector<std::string_view> out;
    for (std::size_t i = 1; i < strings_.size(); ++i) out.push_back(strings_[i]);
    return out;
}

// The index i must name an existing argument. An empty list simply removes it, and pointers taken
// from argv() before the call are no longer valid.
void Utf8Arguments::replace(int i, const std::vector<std::string>& words) {
    auto at = strings_.begin() + i;
    at = strings_.erase(at);
    strings_.insert(at, words.begin(), words.end());
    point();
}

int withUtf8Arguments(int argc, wchar_t** argv, int (*program)(int argc, char** argv)) {
    Utf8Arguments args(argc, argv, Wildcards::Expanded);
    return program(args.argc(), args.argv());
}

}  // namespace tvk::app

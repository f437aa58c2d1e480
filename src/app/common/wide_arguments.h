#pragma once
// The command line as Windows gives it (UTF-16, through wmain) as the UTF-8 arguments the
// programs read: file names with Japanese folders in them pass whole. As Windows programs
// do, "/?" asks for the help, and the program expands wildcards itself, since cmd.exe does not.
#include <string>
#include <string_view>
#include <vector>

namespace tvk::app {

enum class Wildcards {
    Expanded,  // every word that is no option (does not begin with - or /)
    AsTyped,
};

class Utf8Arguments {
public:
    Utf8Arguments(int argc, wchar_t** argv, Wildcards wildcards);
    Utf8Arguments(const Utf8Arguments&) = delete;
    Utf8Arguments& operator=(const Utf8Arguments&) = delete;

    int argc() const { return static_cast<int>(strings_.size()); }
    char** argv() { return pointers_.data(); }  // argv[argc] is null, as main's
    std::vector<std::string_view> afterProgram() const;
    // Puts the words in place of argument i.
    void replace(int i, const std::vector<std::string>& words);

private:
    void point();

    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
};

// A program's main on Windows: its arguments in UTF-8, wildcards expanded (see
// standard_streams.h for its output).
int withUtf8Arguments(int argc, wchar_t** argv, int (*program)(int argc, char** argv));

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8FromWide(std::wstring_view wide);

}  // namespace tvk::app

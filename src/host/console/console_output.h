#pragma once
// Text to the console: our renderer's VT sequences, UTF-8, written whole as UTF-16 through
// WriteConsoleW, so that no code page and no cut between two writes can spoil a character.
// A handle that is no console (a pipe, in the tests) takes the UTF-8 bytes.
#include <windows.h>

#include <string>
#include <string_view>

namespace tvk::host {

class ConsoleOutput {
public:
    explicit ConsoleOutput(HANDLE handle);
    // Every character, in as many writes as it takes; false once the console is gone. A
    // character cut off at the end waits for the rest of it.
    bool write(std::string_view utf8);

private:
    bool writeWide(std::string_view utf8);
    bool writeBytes(std::string_view bytes);

    HANDLE handle_;
    bool console_;
    std::string pending_;
};

}  // namespace tvk::host

#pragma once
// Bytes to the console: our renderer's VT sequences in UTF-8, written whole.
#include <windows.h>

#include <string_view>

namespace tvk::host {

class ConsoleOutput {
public:
    explicit ConsoleOutput(HANDLE handle) : handle_(handle) {}
    // Every byte, in as many writes as it takes; false once the console is gone.
    bool write(std::string_view bytes);

private:
    HANDLE handle_;
};

}  // namespace tvk::host

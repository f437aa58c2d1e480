#include "machine/console_output.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/pc.h"

namespace tvk::machine {

namespace {
void fastOutput(const char* s) {  // INT 29h, a byte at a time
    auto& con = platform::pc().console();
    for (; *s; ++s) con.put(static_cast<std::uint8_t>(*s));
}
}  // namespace

void clearScreen() { fastOutput("\x1b[2J"); }
void hideFunctionKeyLine() { fastOutput("\x1b[>1h"); }
void showFunctionKeyLine() { fastOutput("\x1b[>1l"); }
void hideTextCursor() { fastOutput("\x1b[>5h"); }
void showTextCursor() { fastOutput("\x1b[>5l"); }

void putString(const char* s) { platform::pc().console().write(std::string_view(s, std::strlen(s))); }

void putChar(int c) {
    if ((c & 0xFF) == 0xFF) return;  // DL=FFh asks for input instead
    platform::pc().console().put(static_cast<std::uint8_t>(c));
}

// A pick prints a few short lines: they are formatted once, on the stack.
std::string formatText(const char* format, va_list args) {
    char line[256];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(line, sizeof line, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    if (static_cast<std::size_t>(n) < sizeof line) return std::string(line, static_cast<std::size_t>(n));
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    return std::string(buf.data(), static_cast<std::size_t>(n));
}

int dosPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatText(format, args);
    va_end(args);
    auto& con = platform::pc().console();
    for (char c : text) {
        if (c == '\n') con.put('\r');
        con.put(static_cast<std::uint8_t>(c));
    }
    return static_cast<int>(text.size());
}

}  // namespace tvk::machine

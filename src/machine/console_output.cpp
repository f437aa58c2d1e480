#include "machine/console_output.h"

#include <charconv>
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
    // Only the low byte counts, so -1 is dropped just as 255 is.
    if ((c & 0xFF) == 0xFF) return;  // DL=FFh asks for input instead
    platform::pc().console().put(static_cast<std::uint8_t>(c));
}

namespace {

// The drill's own formats hold %d, %c, %s and %% with nothing between: those are written here,
// without the C library's formatter, which was most of what printing a pick cost. Anything else
// (a width, a flag, another conversion, a null string) is the C library's.
bool formatPlain(const char* format, va_list args, std::string& out) {
    for (const char* f = format; *f; ++f) {
        if (*f != '%') {
            out += *f;
            continue;
        }
        switch (*++f) {
        case 'd': {
            char digits[12];
            out.append(digits, std::to_chars(digits, digits + sizeof digits, va_arg(args, int)).ptr);
            break;
        }
        case 'c': out += static_cast<char>(static_cast<unsigned char>(va_arg(args, int))); break;
        case 's':
            if (const char* s = va_arg(args, const char*)) {
                out += s;
                break;
            }
            return false;
        case '%': out += '%'; break;
        default: return false;
        }
    }
    return true;
}

}  // namespace

std::string formatText(const char* format, va_list args) {
    std::string text;
    va_list copy;
    va_copy(copy, args);
    bool plain = formatPlain(format, copy, text);
    va_end(copy);
    if (plain) return text;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return {};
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
    // The count leaves out the added CRs: "a\n" sends three bytes and returns 2.
    return static_cast<int>(text.size());
}

}  // namespace tvk::machine

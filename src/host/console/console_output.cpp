#include "host/console/console_output.h"

#include <algorithm>

#include "text/text_conversion.h"

namespace tvk::host {

namespace {
// The classic console fails a large write for want of memory: a whole screen goes in pieces.
constexpr std::size_t PieceChars = 8192;
}  // namespace

bool ConsoleOutput::write(std::string_view utf8) {
    pending_.append(utf8);
    std::size_t whole = text::wholeUtf8Prefix(pending_);
    if (whole == 0) return true;
    int n = MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(whole), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(whole), wide.data(), n);
    pending_.erase(0, whole);
    std::wstring_view rest = wide;
    while (!rest.empty()) {
        std::size_t piece = std::min(rest.size(), PieceChars);
        if (piece < rest.size() && IS_HIGH_SURROGATE(rest[piece - 1])) --piece;  // a pair stays whole
        DWORD written = 0;
        if (!WriteConsoleW(handle_, rest.data(), static_cast<DWORD>(piece), &written, nullptr) || written == 0)
            return false;
        rest.remove_prefix(written);
    }
    return true;
}

}  // namespace tvk::host

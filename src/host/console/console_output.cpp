/*
 * Sends UTF-8 text to a handle in bounded pieces, as UTF-16 to a console and as plain bytes to
 * anything else, holding a character cut between two calls in pending_ until its rest arrives.
 */
#include "host/console/console_output.h"

#include <algorithm>

#include "text/text_conversion.h"

namespace tvk::host {

namespace {
// The classic console fails a large write for want of memory: a whole screen goes in pieces.
constexpr std::size_t PieceChars = 8192;
}  // namespace

ConsoleOutput::ConsoleOutput(HANDLE handle) : handle_(handle) {
    DWORD mode = 0;
    // GetConsoleMode fails on a pipe or file, so its success picks the path for every later write.
    console_ = GetConsoleMode(handle, &mode) != 0;
}

bool ConsoleOutput::write(std::string_view utf8) {
    pending_.append(utf8);
    std::size_t whole = text::wholeUtf8Prefix(pending_);
    std::string ready = pending_.substr(0, whole);
    pending_.erase(0, whole);
    return console_ ? writeWide(ready) : writeBytes(ready);
}

bool ConsoleOutput::writeBytes(std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD piece = static_cast<DWORD>(std::min(bytes.size(), PieceChars));
        DWORD written = 0;
        // Success with nothing written also ends the loop, which would otherwise spin on the same
        // bytes.
        if (!WriteFile(handle_, bytes.data(), piece, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

bool ConsoleOutput::writeWide(std::string_view utf8) {
    if (utf8.empty()) return true;
    // This first call only measures: n counts UTF-16 units, with no terminator since the length is
    // given.
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    std::wstring_view rest = wide;
    while (!rest.empty()) {
        std::size_t piece = std::min(rest.size(), PieceChars);
        // If unit 8192 is a high surrogate, 8191 units go now and the pair opens the next piece.
        if (piece < rest.size() && IS_HIGH_SURROGATE(rest[piece - 1])) --piece;  // a pair stays whole
        DWORD written = 0;
        if (!WriteConsoleW(handle_, rest.data(), static_cast<DWORD>(piece), &written, nullptr) || written == 0)
            return false;
        rest.remove_prefix(written);
    }
    return true;
}

}  // namespace tvk::host

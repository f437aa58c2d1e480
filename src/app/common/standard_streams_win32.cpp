/*
 * Collects each stream's text in a pending buffer and empties it by one of two routes, chosen when
 * the stream is built: UTF-16 through WriteConsoleW for a console, plain bytes through WriteFile
 * otherwise. Both streams live in one object, made on first use and destroyed at program exit,
 * which writes out the rest and restores the console mode. The first failure sticks: later text is
 * dropped, and flushOut reports the cause through errno.
 */
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "app/common/standard_streams.h"
#include "text/text_conversion.h"

namespace tvk::app {

namespace {
constexpr std::size_t BufferBytes = 64 * 1024;
// The classic console fails a large write for want of memory: a screenful at a time.
constexpr std::size_t PieceChars = 8192;
// WriteFile takes its size as a DWORD, so longer text goes in rounds of at most this many bytes
// and the cast never cuts a size short.
constexpr DWORD MostBytes = 1u << 30;

int errnoFor(DWORD error) {
    switch (error) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_INVALID_HANDLE: return EBADF;
    default: return EIO;
    }
}

// Bytes that are no UTF-8 show as U+FFFD, as the system converts them.
std::wstring wideFrom(std::string_view text) {
    if (text.empty()) return {};
    // The first call only measures. With an explicit length no terminator is counted, so the
    // string holds just the text.
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

class Stream {
public:
    // GetConsoleMode succeeds only on a console handle, so it serves as the test for one and also
    // saves the mode to restore later.
    explicit Stream(DWORD which) : handle_(GetStdHandle(which)) {
        console_ = handle_ && handle_ != INVALID_HANDLE_VALUE && GetConsoleMode(handle_, &savedMode_);
    }
    // The flush comes before the mode is restored, since colour sequences still pending need the
    // VT mode to be read as colours.
    ~Stream() {
        flush(true);
        if (modeSet_) SetConsoleMode(handle_, savedMode_);
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    bool console() const { return console_; }
    int error() const { return error_; }
    // tvk-log's colours are VT sequences
    void readVt() {
        if (console_ && !modeSet_)
            modeSet_ =
                SetConsoleMode(handle_, savedMode_ | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }

    void write(std::string_view text, bool buffered) {
        pending_.append(text);
        if (console_ || !buffered || pending_.size() >= BufferBytes) flush(false);
    }

    // At the end a character cut off goes too, as what it is.
    bool flush(bool atEnd) {
        // Short of the end, a character whose last bytes have not come yet stays in pending_, so
        // one split over two writes still reaches the console whole.
        if (console_) writeConsole(atEnd ? pending_.size() : text::wholeUtf8Prefix(pending_));
        else writeBytes();
        return !failed_;
    }

private:
    // Call it straight after the failed system call, before another one can change GetLastError.
    void fail() {
        failed_ = true;
        error_ = errnoFor(GetLastError());
    }

    void writeBytes() {
        std::string_view rest = pending_;
        while (!rest.empty() && !failed_) {
            DWORD written = 0;
            if (!WriteFile(handle_, rest.data(), static_cast<DWORD>(std::min<std::size_t>(rest.size(), MostBytes)),
                           &written, nullptr) ||
                written == 0)
                fail();
            else rest.remove_prefix(written);
        }
        // Cleared after a failure too, so a dead stream does not gather text without limit.
        pending_.clear();
    }

    void writeConsole(std::size_t bytes) {
        std::wstring wide = wideFrom(std::string_view(pending_).substr(0, bytes));
        pending_.erase(0, bytes);
        std::wstring_view rest = wide;
        while (!rest.empty() && !failed_) {
            std::size_t piece = std::min(rest.size(), PieceChars);
            // With a high surrogate at index 8191 of a longer text, 8191 units go now and the pair
            // opens the next piece.
            if (piece < rest.size() && IS_HIGH_SURROGATE(rest[piece - 1])) --piece;  // a pair stays whole
            DWORD written = 0;
            if (!WriteConsoleW(handle_, rest.data(), static_cast<DWORD>(piece), &written, nullptr) || written == 0)
                fail();
            else rest.remove_prefix(written);
        }
    }

    HANDLE handle_;
    bool console_ = false;
    DWORD savedMode_ = 0;
    bool modeSet_ = false;
    std::string pending_;
    bool failed_ = false;
    int error_ = 0;
};

// Standard error first: destroyed last, after standard output has been written out.
struct Streams {
    Stream err{STD_ERROR_HANDLE};
    Stream out{STD_OUTPUT_HANDLE};
    Streams() { out.readVt(); }
};

Streams& streams() {
    static Streams s;
    return s;
}
}  // namespace

void writeOut(std::string_view text) { streams().out.write(text, true); }

void writeErr(std::string_view text) { streams().err.write(text, false); }

bool flushOut() {
    Stream& out = streams().out;
    // A character still incomplete stays pending here and does not count as a failure.
    if (out.flush(false)) return true;
    errno = out.error();
    return false;
}

bool outIsTerminal() { return streams().out.console(); }

}  // namespace tvk::app

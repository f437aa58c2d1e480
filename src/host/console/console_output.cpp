#include "host/console/console_output.h"

#include <algorithm>

namespace tvk::host {

namespace {
// The classic console takes a few kilobytes a write at most before it fails with too little
// memory: a whole screen goes in pieces.
constexpr std::size_t PieceBytes = 8192;
}  // namespace

bool ConsoleOutput::write(std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD piece = static_cast<DWORD>(std::min(bytes.size(), PieceBytes));
        DWORD written = 0;
        if (!WriteFile(handle_, bytes.data(), piece, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace tvk::host

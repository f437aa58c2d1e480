// The terminal input decoder over arbitrary terminal bytes, cut into reads.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_report.h"
#include "support/fuzz_terminal_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tvk::fuzz::require(tvk::test::runTerminalInputCase({reinterpret_cast<const char*>(data), size}));
    return 0;
}

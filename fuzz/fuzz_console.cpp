// The console's escape and Shift-JIS parser over arbitrary output.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_report.h"
#include "support/fuzz_console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tvk::fuzz::require(tvk::test::runConsoleCase({reinterpret_cast<const char*>(data), size}));
    return 0;
}

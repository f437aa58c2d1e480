// Whole drills over arbitrary problem files on the scripted host.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_report.h"
#include "support/fuzz_drill.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tvk::fuzz::ScratchDir dir;
    tvk::fuzz::require(tvk::test::runDrillCase(dir.path, {reinterpret_cast<const char*>(data), size}));
    return 0;
}

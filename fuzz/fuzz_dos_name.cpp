// The DOS name rules over folders of names that differ in case.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_report.h"
#include "support/fuzz_dos_name.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tvk::fuzz::ScratchDir dir;
    tvk::fuzz::require(tvk::test::runDosNameCase(dir.path, {reinterpret_cast<const char*>(data), size}));
    return 0;
}

// The problem-file loader over arbitrary files, with the line store checked afterwards.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_report.h"
#include "support/emulated_pc.h"
#include "support/fuzz_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tvk::test::EmulatedPc emu;
    static tvk::fuzz::ScratchDir dir;
    static bool ready = (emu.pc->files().setBaseDirectory(dir.path), true);
    (void)ready;
    tvk::fuzz::require(tvk::test::runLoaderCase(emu, dir.path, {reinterpret_cast<const char*>(data), size}));
    return 0;
}

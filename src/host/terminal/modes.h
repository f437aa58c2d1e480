#pragma once
// The terminal modes tvk turns on while it runs, each with the bytes that set it and the bytes
// that undo it. Entering, leaving, continuing after a stop and the restore from a signal
// handler all read this one table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tvk::host {

enum class Mode : std::uint8_t { Synchronized, Mouse, MltermWide, KittyKeys };
constexpr std::size_t ModeCount = 4;

struct ModeBytes {
    Mode mode;
    const char* on;  // sets it; '#' stands for the mode's number (the kitty flags)
    const char* again;  // sets it again after someone else stopped tvk, without stacking it
    const char* off;  // undoes it; async-signal-safe to write
};

// clang-format off
constexpr std::array<ModeBytes, ModeCount> Modes = {{
    // each frame brackets itself; a frame cut short is ended here
    {Mode::Synchronized, "",                                 "",                                 "\x1b[?2026l"},
    // button presses and releases, motion, SGR coordinates
    {Mode::Mouse,        "\x1b[?1000h\x1b[?1003h\x1b[?1006h", "\x1b[?1000h\x1b[?1003h\x1b[?1006h", "\x1b[?1006l\x1b[?1003l\x1b[?1000l"},
    // mlterm's own setting of the cells an ambiguous glyph takes (its col_size_of_width_a)
    {Mode::MltermWide,   "\x1b]5379;col_size_of_width_a=2\x07", "\x1b]5379;col_size_of_width_a=2\x07", "\x1b]5379;col_size_of_width_a=1\x07"},
    // the kitty keyboard flags, pushed on the terminal's stack and popped again
    {Mode::KittyKeys,    "\x1b[>#u",                         "\x1b[=#u",                         "\x1b[<u"},
}};
// clang-format on

constexpr const ModeBytes& modeBytes(Mode m) { return Modes[static_cast<std::size_t>(m)]; }

// Which modes are wanted, and the number of those that take one.
struct ModeSet {
    std::array<bool, ModeCount> on{};
    int kittyFlags = 0;

    ModeSet& set(Mode m, bool yes = true) {
        on[static_cast<std::size_t>(m)] = yes;
        return *this;
    }
    bool has(Mode m) const { return on[static_cast<std::size_t>(m)]; }
};

// The bytes that set every mode of `modes` (`again`: after a stop by someone else), in the
// table's order.
std::string modeOnBytes(const ModeSet& modes, bool again = false);

}  // namespace tvk::host

#include "host/core/terminal_colours.h"

namespace tvk::host {

namespace {

// Colours 30-37 as 256-colour entries; the last is colour 0, the console's normal text. The
// PC/AT's yellow is VGA's level of yellow rather than its brown: a terminal of eight colours
// (GNU screen, say) takes brown for red, the colour of a wrong pick.
constexpr int Pc98Text[9] = {16, 196, 46, 226, 21, 201, 51, 231, 231};
constexpr int PcAtText[9] = {16, 124, 34, 142, 19, 127, 37, 145, 145};
// The BGI's sixteen colours (the EGA/VGA palette).
constexpr int DosBox[16] = {16, 19, 34, 37, 124, 127, 130, 145, 59, 63, 83, 87, 203, 207, 227, 231};
constexpr int DosBackground = 16;
// The same in the terminal's own colours.
constexpr int TerminalBox[16] = {40, 44, 42, 46, 41, 45, 43, 47, 100, 104, 102, 106, 101, 105, 103, 107};

bool known(std::uint8_t colour) { return colour >= 30 && colour <= 37; }
bool known(std::int8_t box) { return box >= 0 && box < 16; }

}  // namespace

std::string cellSgr(ColourMode mode, bool pc98, std::uint8_t colour, std::int8_t box, bool inverse) {
    std::string p = "\x1b[0";
    if (mode == ColourMode::Dos) {
        const int* text = pc98 ? Pc98Text : PcAtText;
        p += ";38;5;" + std::to_string(text[known(colour) ? colour - 30 : 8]);
        p += ";48;5;" + std::to_string(known(box) ? DosBox[box] : DosBackground);
    } else {
        if (known(colour)) p += ";" + std::to_string(colour);
        if (known(box)) p += ";" + std::to_string(TerminalBox[box]);
    }
    if (inverse) p += ";7";
    return p + "m";
}

}  // namespace tvk::host

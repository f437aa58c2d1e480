#include "host/core/terminal_colours.h"

namespace tvk::host {

namespace {

// Colours 30-37 as 256-colour entries; the last is colour 0, the console's normal text. The
// PC/AT's yellow is VGA's level of yellow rather than its brown: a terminal of eight colours
// (GNU screen, say) takes brown for red, the colour of a wrong pick.
constexpr int Pc98Exact[9] = {16, 196, 46, 226, 21, 201, 51, 231, 231};
constexpr int PcAtExact[9] = {16, 124, 34, 142, 19, 127, 37, 145, 145};
// The same hues with every colour the drill writes at 4.5:1 or more on black: the dark blue of
// "(ESC: ...)" and the filled bar was 1.6:1 (PC-98 2.4:1). Black (30) is never written.
constexpr int Pc98Lifted[9] = {16, 196, 46, 226, 105, 201, 51, 231, 231};
constexpr int PcAtLifted[9] = {16, 167, 34, 142, 63, 133, 37, 145, 145};
// The nearest of the sixteen ECMA-48 colours; 90-97 are the bright ones.
constexpr int Pc98Sixteen[9] = {30, 91, 92, 93, 94, 95, 96, 97, 97};
constexpr int PcAtExactSixteen[9] = {30, 31, 32, 33, 34, 35, 36, 37, 37};
constexpr int PcAtLiftedSixteen[9] = {30, 91, 32, 93, 94, 95, 36, 37, 37};

// The BGI's sixteen colours (the EGA/VGA palette). Boxes stay at the DOS levels: they are
// backgrounds, and the text on them is the lighter.
constexpr int DosBox[16] = {16, 19, 34, 37, 124, 127, 130, 145, 59, 63, 83, 87, 203, 207, 227, 231};
constexpr int DosBackground = 16;
// The same as the background codes of the sixteen colours.
constexpr int SixteenBox[16] = {40, 44, 42, 46, 41, 45, 43, 47, 100, 104, 102, 106, 101, 105, 103, 107};
constexpr int SixteenBackground = 40;

bool known(std::uint8_t colour) { return colour >= 30 && colour <= 37; }
bool known(std::int8_t box) { return box >= 0 && box < 16; }
int textIndex(std::uint8_t colour) { return known(colour) ? colour - 30 : 8; }

// Eight colours have no bright ones: bold brightens text, backgrounds stay dark.
std::string eightText(int code) { return code >= 90 ? "1;" + std::to_string(code - 60) : std::to_string(code); }
int eightBox(int code) { return code >= 100 ? code - 60 : code; }

const int* sixteenText(ColourMode mode, bool pc98) {
    if (pc98) return Pc98Sixteen;
    return mode == ColourMode::DosExact ? PcAtExactSixteen : PcAtLiftedSixteen;
}

}  // namespace

ColourDepth colourDepthFor(std::optional<int> colours, std::string_view colorterm) {
    if (!colours || *colours >= 256 || colorterm == "truecolor" || colorterm == "24bit") return ColourDepth::Full;
    if (*colours >= 16) return ColourDepth::Sixteen;  // 88-colour terminals too: their 256 differ
    if (*colours >= 8) return ColourDepth::Eight;
    return ColourDepth::None;
}

int textEntry(ColourMode mode, bool pc98, std::uint8_t colour) {
    const int* text = mode == ColourMode::DosExact ? (pc98 ? Pc98Exact : PcAtExact) : (pc98 ? Pc98Lifted : PcAtLifted);
    return text[textIndex(colour)];
}

int boxEntry(std::int8_t box) { return known(box) ? DosBox[box] : DosBackground; }

bool paintsBackground(ColourMode mode, ColourDepth depth) {
    return mode != ColourMode::Terminal && depth != ColourDepth::None;
}

std::string cellSgr(ColourMode mode, bool pc98, std::uint8_t colour, std::int8_t box, bool inverse, ColourDepth depth) {
    std::string p = "\x1b[0";
    bool reverse = inverse;
    if (depth == ColourDepth::None) {
        // boxes and the pointer are the highlights that must show; the pointer on a box undoes it
        reverse = inverse != known(box);
    } else if (mode == ColourMode::Terminal) {
        // the terminal's own colours: the console's eight as they are
        if (known(colour)) p += ";" + std::to_string(colour);
        if (known(box)) {
            int code = SixteenBox[box];
            p += ";" + std::to_string(depth == ColourDepth::Eight ? eightBox(code) : code);
        }
    } else if (depth == ColourDepth::Full) {
        p += ";38;5;" + std::to_string(textEntry(mode, pc98, colour));
        p += ";48;5;" + std::to_string(boxEntry(box));
    } else {
        int text = sixteenText(mode, pc98)[textIndex(colour)];
        int back = known(box) ? SixteenBox[box] : SixteenBackground;
        if (depth == ColourDepth::Eight) {
            p += ";" + eightText(text) + ";" + std::to_string(eightBox(back));
        } else {
            p += ";" + std::to_string(text) + ";" + std::to_string(back);
        }
    }
    if (reverse) p += ";7";
    return p + "m";
}

}  // namespace tvk::host

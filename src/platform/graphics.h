#pragma once
// The graphics subset on the DOS/V screen, at cell granularity.
#include <cstdint>

#include "platform/text_screen.h"

namespace tvk::platform {

class Graphics {
public:
    static constexpr int CellWidth = platform::CellWidth;
    static constexpr int CellHeight = PcAtCellHeight;

    explicit Graphics(TextScreen& screen) : screen_(screen) {}

    int registerDriver() {
        registered_ = true;
        return Driver;
    }  // the driver's number
    void detect(int& driver, int& mode) const {
        driver = Driver;
        mode = Mode;
    }
    // Opens the screen for our driver and mode, or for Detect; fills in what it chose.
    void init(int& driver, int& mode);
    void close() { open_ = false; }
    bool open() const { return open_; }
    void setFillStyle(int pattern, int colour) {
        pattern_ = pattern;
        colour_ = colour;
    }
    // Colour 0 blanks every cell the rectangle overlaps; another colour boxes them.
    void bar(int left, int top, int right, int bottom);

    // The pixels and colour of the last bar asked for, for tests of the callers' geometry.
    struct BarCall {
        int left = 0, top = 0, right = 0, bottom = 0, pattern = 0, colour = 0;
        bool operator==(const BarCall&) const = default;
    };
    const BarCall& lastBar() const { return lastBar_; }

    static constexpr int Detect = 0;
    static constexpr int Driver = 9;  // the numbers our DOS/V driver reports: VGA, 640 x 480
    static constexpr int Mode = 2;
    static constexpr int NotDetected = -2;  // what init leaves in driver when it cannot open

private:
    TextScreen& screen_;
    bool registered_ = false;
    bool open_ = false;
    int pattern_ = 1;
    int colour_ = 15;
    BarCall lastBar_;
};

}  // namespace tvk::platform

/*
 * Runs the emulated PC's screen, input, clock and sound against a web page through the tvk_*
 * calls, with a host loop owning the device and the sound output. Each frame is compared with the
 * last one sent, and only the differences go out, in three parallel buffers. Input is drained from
 * the page's queue in batches and turned into the events the loop consumes. That same input path
 * also checks whether the kept files have grown, so history is reported to the page from there.
 */
#include "host/web/web_device.h"

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <ctime>

#include <emscripten.h>

#include "host/core/host_settings.h"
#include "host/core/open_host.h"
#include "host/core/sjis_text.h"
#include "host/core/terminal_colours.h"
#include "host/web/web_page_calls.h"
#include "platform/dos_file.h"

namespace tvk::host {

namespace {

using platform::TextScreen;

// The terminal's DOS colours, read back as 256-colour entries, so the page and the terminal
// draw the same palette.
std::pair<std::uint8_t, std::uint8_t> readColours(bool pc98, std::uint8_t colour, std::int8_t box) {
    // The colours are recovered from the escape sequence itself, so ";38;5;12" gives foreground
    // 12. A part that is absent leaves its default, 7 on 0.
    std::string sgr = cellSgr(ColourMode::Dos, pc98, colour, box, false);
    int fg = 7, bg = 0;
    if (auto at = sgr.find(";38;5;"); at != std::string::npos) std::sscanf(sgr.c_str() + at, ";38;5;%d", &fg);
    if (auto at = sgr.find(";48;5;"); at != std::string::npos) std::sscanf(sgr.c_str() + at, ";48;5;%d", &bg);
    return {static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
}

// Read once per attribute: a screen has 2000 cells and few attributes.
std::pair<std::uint8_t, std::uint8_t> cellColours(bool pc98, std::uint8_t colour, std::int8_t box) {
    constexpr int Colours = 256, Boxes = 17;
    static std::array<std::pair<std::uint8_t, std::uint8_t>, 2 * Colours * Boxes> table{};
    static std::array<bool, 2 * Colours * Boxes> known{};
    // Boxes 0 to 15 take slots 1 to 16 and anything else shares slot 0. On a PC/AT screen, colour
    // 31 with box 3 lands at 31 * 17 + 4 = 531; PC-98 entries start 256 * 17 further on.
    int boxIndex = box >= 0 && box < 16 ? box + 1 : 0;
    std::size_t i = static_cast<std::size_t>(((pc98 ? 1 : 0) * Colours + colour) * Boxes + boxIndex);
    if (!known[i]) {
        table[i] = readColours(pc98, colour, box);
        known[i] = true;
    }
    return table[i];
}

// A file that cannot be examined counts as empty, so one created later is seen as growing from 0.
long long fileSize(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

}  // namespace

// Returns nullptr when the settings are not understood, before any device or sound object is made.
std::unique_ptr<HostLoop> openPageHost(const std::vector<std::string>& keptFiles, std::string& whyNot) {
    auto settings = hostSettingsFromEnvironment(whyNot);
    if (!settings) return nullptr;
    return std::make_unique<HostLoop>(std::make_unique<WebDevice>(keptFiles), *settings, std::make_unique<PageSound>());
}

std::unique_ptr<HostLoop> openHost(std::string& whyNot) { return openPageHost({}, whyNot); }

// The sizes at construction are the baseline: what the files already hold is not reported as new.
WebDevice::WebDevice(const std::vector<std::string>& keptFiles) {
    for (const auto& path : keptFiles) kept_.push_back({path, fileSize(path)});
}

// emscripten_get_now() counts in milliseconds with a fraction, so 1.5 becomes 1500.
std::int64_t WebDevice::steadyMicros() { return static_cast<std::int64_t>(emscripten_get_now() * 1000.0); }

void PageSound::setTone(double hz) { tvk_tone(hz); }
void PageSound::bell() { tvk_bell(); }

void WebDevice::keepFiles() {
    // Noted before the sizes are read, so takeInput() stays away from the files until this value
    // changes again.
    keptAfter_ = platform::DosFile::appendsClosed();
    for (auto& file : kept_) {
        long long size = fileSize(file.path);
        // The page gets the old size, where the new bytes begin: growth from 300 to 350 is
        // reported with 300.
        if (size > file.kept) tvk_keep_history(file.path.c_str(), static_cast<double>(file.kept));
        file.kept = size;  // a failed append was cut back: nothing of it was kept
    }
}

// Only the cells that changed go to the page, with the other half of a double-byte glyph one
// of whose halves changed: the glyph is the pair's.
void WebDevice::present(const platform::ScreenView& view) {
    const TextScreen& s = view.screen;
    const bool pc98 = (view.machineMode & platform::PcAtBit) == 0;
    // The machine mode takes part in choosing every cell's colours, so a change of it resends
    // cells that compare equal.
    const bool whole = !presented_ || pc98 != lastPc98_;
    if (!whole && s == lastScreen_ && view.pointerRow == lastPointerRow_ && view.pointerCol == lastPointerCol_) return;
    constexpr int Cells = TextScreen::Rows * TextScreen::Cols;
    std::array<bool, Cells> marked{};
    for (int i = 0; i < Cells; ++i) {
        const platform::Cell& now = s.cells[static_cast<std::size_t>(i)];
        const platform::Cell& was = lastScreen_.cells[static_cast<std::size_t>(i)];
        if (!whole && now == was) continue;
        marked[static_cast<std::size_t>(i)] = true;
        const int col = i % TextScreen::Cols;
        // The old cell counts as well as the new: when a Lead is overwritten by a single
        // character, the cell to its right must be redrawn too. The column checks keep a mark from
        // spilling into the neighbouring row.
        auto part = [&](platform::CellPart p) { return now.part == p || was.part == p; };
        if (part(platform::CellPart::Lead) && col + 1 < TextScreen::Cols)
            marked[static_cast<std::size_t>(i + 1)] = true;
        if (part(platform::CellPart::Trail) && col > 0) marked[static_cast<std::size_t>(i - 1)] = true;
    }
    presented_ = true;
    lastPc98_ = pc98;
    lastScreen_ = s;
    lastPointerRow_ = view.pointerRow;
    lastPointerCol_ = view.pointerCol;
    glyphs_.clear();
    changed_.clear();
    cellBytes_.clear();
    // A second pass, because a Trail can mark the cell before it, which the first pass has already
    // gone by.
    for (int i = 0; i < Cells; ++i) {
        if (!marked[static_cast<std::size_t>(i)]) continue;
        const int r = i / TextScreen::Cols, c = i % TextScreen::Cols;
        const platform::Cell& cell = s.at(r, c);
        if (cell.part != platform::CellPart::Trail) glyphs_ += cellGlyphUtf8(s, r, c);
        // Every sent cell ends with this separator, a Trail with nothing before it, so the nth
        // glyph entry belongs to the nth index in changed_ and the nth group of three in
        // cellBytes_.
        glyphs_ += '\x1f';
        auto [fg, bg] = cellColours(pc98, cell.colour, cell.box);
        changed_.push_back(static_cast<std::uint16_t>(i));
        cellBytes_.push_back(fg);
        cellBytes_.push_back(bg);
        cellBytes_.push_back(
            static_cast<std::uint8_t>((cell.blink ? web_input::CellFlagBlink : 0) |
                                      (cell.part == platform::CellPart::Lead ? web_input::CellFlagLead : 0) |
                                      (cell.part == platform::CellPart::Trail ? web_input::CellFlagTrail : 0)));
    }
    // When only the pointer moved, the cell count is 0 and the call still carries its new
    // position.
    tvk_present(glyphs_.data(), static_cast<int>(glyphs_.size()), changed_.data(), cellBytes_.data(),
                static_cast<int>(changed_.size()), view.pointerRow, view.pointerCol);
}

void WebDevice::takeInput(std::int64_t, std::vector<InputEvent>& out) {
    // a look at the files' sizes each frame was a fifth of a key's time
    if (platform::DosFile::appendsClosed() != keptAfter_) keepFiles();
    constexpr int Batch = 64;
    std::array<int, web_input::EventInts * Batch> events{};
    // The call's result counts ints, hence the division. A full batch of 64 may have left more
    // behind, so the loop asks again; a shorter one means the queue is drained.
    for (int n; (n = tvk_take_input(events.data(), static_cast<int>(events.size())) / web_input::EventInts) > 0;) {
        for (int i = 0; i < n; ++i) {
            const int* e = &events[static_cast<std::size_t>(i) * web_input::EventInts];
            switch (e[0]) {
            case web_input::Key: out.push_back(InputEvent::keyOf(static_cast<std::uint8_t>(e[1]))); break;
            case web_input::EscPress: out.push_back(InputEvent::of(InputEvent::Kind::EscPress)); break;
            case web_input::EscRepeat: out.push_back(InputEvent::of(InputEvent::Kind::EscRepeat)); break;
            case web_input::EscRelease: out.push_back(InputEvent::of(InputEvent::Kind::EscRelease)); break;
            case web_input::Pointer:
                out.push_back(InputEvent::mouse(e[2], e[3], static_cast<std::uint16_t>(e[4])));
                break;
            case web_input::HangUp: hungUp_ = true; break;
            default: break;
            }
        }
        if (n < Batch) break;
    }
}

// The page's input waits in its queue: a look needs no suspension.
void WebDevice::waitInput(std::optional<std::int64_t> deadline) {
    // Without a deadline the wait is open-ended, passed as -1. A deadline already reached returns
    // at once, so a negative remainder is never mistaken for that.
    if (!deadline) {
        tvk_wait(-1);
        return;
    }
    std::int64_t micros = *deadline - steadyMicros();
    if (micros > 0) tvk_wait(static_cast<double>(micros));
}

}  // namespace tvk::host

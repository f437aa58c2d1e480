#include "platform/console.h"

#include <algorithm>
#include <array>

#include "platform/sjis_bytes.h"

namespace tvk::platform {

namespace {
constexpr std::uint8_t Esc = 0x1B;
constexpr std::size_t MaxParams = 32;  // longer sequences are garbage; keep consuming, stop storing
}  // namespace

void Console::reset() {
    state_ = State::Text;
    params_.clear();
    pendingWrap_ = false;
    colour_ = 0;
    blink_ = false;
}

void Console::moveCursor(int row, int col) {
    screen_.cursorRow = row;
    screen_.cursorCol = col;
    pendingWrap_ = false;
}

void Console::write(std::string_view bytes) {
    for (char c : bytes) put(static_cast<std::uint8_t>(c));
}

void Console::put(std::uint8_t b) {
    switch (state_) {
    case State::Escape:
        if (b == '[') {
            state_ = State::Csi;
            params_.clear();
        } else if (b != Esc) {
            state_ = State::Text;  // two-byte escapes the console does not know are dropped
        }
        return;
    case State::Csi:
        if (b >= 0x40 && b <= 0x7E) {
            state_ = State::Text;
            csi(b);
        } else if (b >= 0x20 && b <= 0x3F) {
            if (params_.size() < MaxParams) params_.push_back(static_cast<char>(b));
        } else {
            state_ = State::Text;  // a byte that cannot be in a sequence ends it, and is dropped
        }
        return;
    case State::Lead:
        state_ = State::Text;
        if (canFollowSjisLead(b)) {
            doubleGlyph(lead_, b);
            return;
        }
        glyph(lead_);  // a lone lead byte shows as a one-cell glyph
        break;
    case State::Text: break;
    }
    if (b == Esc) {
        state_ = State::Escape;
    } else if (b < 0x20) {
        control(b);
    } else if (isSjisLeadByte(b)) {
        lead_ = b;
        state_ = State::Lead;
    } else {
        glyph(b);
    }
}

void Console::control(std::uint8_t b) {
    switch (b) {
    case '\r':
        screen_.cursorCol = 0;
        pendingWrap_ = false;
        break;
    case '\n':
        if (screen_.cursorRow < TextScreen::Rows) ++screen_.cursorRow;
        pendingWrap_ = false;
        break;
    case '\b':
        if (screen_.cursorCol > 0) --screen_.cursorCol;
        pendingWrap_ = false;
        break;
    case '\t': tab(); break;
    case 0x07:
        if (bell_) bell_();
        break;
    default:
        glyph(b);  // other control bytes occupy a cell like any character
        break;
    }
}

// A character at column 79 leaves the cursor there; the wrap happens when the next one comes.
void Console::advanceWrap() {
    if (pendingWrap_) {
        screen_.cursorCol = 0;
        ++screen_.cursorRow;
        pendingWrap_ = false;
    }
}

// DOS expands a tab on the console into spaces up to the next multiple of eight columns.
void Console::tab() {
    do {
        glyph(' ');
    } while (onScreen() && !pendingWrap_ && screen_.cursorCol % 8 != 0);
}

void Console::glyph(std::uint8_t b) {
    advanceWrap();
    if (!onScreen()) return;
    screen_.putSingle(screen_.cursorRow, screen_.cursorCol, b, colour_, blink_);
    if (screen_.cursorCol == TextScreen::Cols - 1) {
        pendingWrap_ = true;
    } else {
        ++screen_.cursorCol;
    }
}

void Console::doubleGlyph(std::uint8_t lead, std::uint8_t trail) {
    advanceWrap();
    if (!onScreen()) return;  // below the screen the cursor stays on the row under it
    if (screen_.cursorCol == TextScreen::Cols - 1) {  // would straddle the edge: moves whole
        screen_.cursorCol = 0;
        ++screen_.cursorRow;
    }
    if (!onScreen()) return;
    screen_.putDouble(screen_.cursorRow, screen_.cursorCol, lead, trail, colour_, blink_);
    screen_.cursorCol += 2;
    if (screen_.cursorCol == TextScreen::Cols) {
        screen_.cursorCol = TextScreen::Cols - 1;
        pendingWrap_ = true;
    }
}

void Console::sgr(int code) {
    if (code == 0) {
        colour_ = 0;
        blink_ = false;
    } else if (code == 5) {
        blink_ = true;
    } else if (code >= 30 && code <= 37) {
        colour_ = static_cast<std::uint8_t>(code);
    }
}

void Console::csi(std::uint8_t final) {
    bool privateGt = !params_.empty() && params_[0] == '>';
    std::string_view body(params_);
    if (privateGt || (!body.empty() && body[0] == '?')) body.remove_prefix(1);
    // every frame's text brings a few sequences: no allocation for their numbers
    std::array<int, MaxParams + 1> args{};
    std::size_t count = 0;
    int value = -1;
    for (char c : body) {
        if (c >= '0' && c <= '9') {
            value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), 9999);
        } else if (c == ';') {
            args[count++] = value;
            value = -1;
        }
    }
    args[count++] = value;
    auto arg = [&](std::size_t i, int dflt) { return i < count && args[i] >= 0 ? args[i] : dflt; };

    if (privateGt) {
        if ((final == 'h' || final == 'l') && arg(0, 0) == 1) screen_.functionKeyLine = final == 'l';
        if ((final == 'h' || final == 'l') && arg(0, 0) == 5) screen_.cursorVisible = final == 'l';
        return;
    }
    if (!params_.empty() && params_[0] == '?') return;
    switch (final) {
    case 'H':
    case 'f':
        screen_.cursorRow = std::clamp(arg(0, 1), 1, TextScreen::Rows) - 1;
        screen_.cursorCol = std::clamp(arg(1, 1), 1, TextScreen::Cols) - 1;
        pendingWrap_ = false;
        break;
    case 'm':
        for (std::size_t i = 0; i < count; ++i) sgr(arg(i, 0));
        break;
    case 'J':
        if (arg(0, 0) == 2) {
            screen_.clear();
            screen_.cursorRow = 0;
            screen_.cursorCol = 0;
            pendingWrap_ = false;
        }
        break;
    case 'K':
        if (onScreen()) {
            for (int c = screen_.cursorCol; c < TextScreen::Cols; ++c) screen_.blank(screen_.cursorRow, c);
        }
        break;
    default: break;  // unknown sequences are consumed and ignored
    }
}

}  // namespace tvk::platform

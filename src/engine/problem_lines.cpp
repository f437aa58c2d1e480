#include "engine/problem_lines.h"

#include <cstring>

#include "machine/sjis.h"

namespace tvk::engine {

namespace {
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool validUtf8(std::string_view s, bool& multiByte) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int extra;
        unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return false;
        }
        multiByte = true;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// One read through the runtime's fgets. The buffer is filled with a non-zero byte first, so
// the terminator is its last NUL even when the line itself holds one.
bool readPiece(machine::DosFile& file, std::string& piece) {
    char buffer[ProblemReadSize + 1];
    std::memset(buffer, 0x7F, sizeof buffer);
    if (!machine::fileGets(buffer, sizeof buffer, file)) return false;
    std::size_t n = sizeof buffer - 1;
    while (n > 0 && buffer[n] != '\0') --n;
    piece.assign(buffer, n);
    return !piece.empty();
}
}  // namespace

bool looksLikeUtf8(const std::vector<std::string>& lines) {
    if (lines.empty()) return false;
    if (std::string_view(lines.front()).starts_with(ByteOrderMark)) return true;
    bool multiByte = false;
    for (const auto& line : lines)
        if (!validUtf8(line, multiByte)) return false;
    return multiByte;
}

bool readProblemLines(machine::DosFile& file, std::vector<ProblemLine>& pieces, LoadFault& fault) {
    // Whole lines first: whether the file is UTF-8 is known only once all of it is seen.
    std::vector<std::string> lines;
    std::string piece;
    bool continued = false;
    while (readPiece(file, piece)) {
        if (continued) {
            lines.back() += piece;
        } else {
            lines.push_back(piece);
        }
        continued = piece.back() != '\n';
    }

    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find('\0') != std::string::npos) {
            fault = {LoadFaultKind::NulByte, static_cast<int>(i) + 1};
            return false;
        }
    }

    if (looksLikeUtf8(lines)) {
        if (std::string_view(lines.front()).starts_with(ByteOrderMark)) lines.front().erase(0, ByteOrderMark.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            auto converted = machine::utf8ToSjis(lines[i]);
            if (!converted) {
                fault = {LoadFaultKind::NoShiftJis, static_cast<int>(i) + 1};
                return false;
            }
            lines[i] = std::move(*converted);
        }
    }

    // The pieces that 255-byte reads of the Shift-JIS text deliver.
    pieces.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        for (std::size_t at = 0; at < line.size(); at += ProblemReadSize)
            pieces.push_back({line.substr(at, ProblemReadSize), static_cast<int>(i) + 1});
    }
    return true;
}

}  // namespace tvk::engine

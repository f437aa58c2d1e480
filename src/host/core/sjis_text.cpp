#include "host/core/sjis_text.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace tvk::host {

namespace {

class Cp932Decoder {
public:
    Cp932Decoder() : cd_(iconv_open("UTF-8", "CP932")) {}
    ~Cp932Decoder() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Cp932Decoder(const Cp932Decoder&) = delete;
    Cp932Decoder& operator=(const Cp932Decoder&) = delete;

    std::optional<std::string> decode(const char* in, std::size_t len) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char out[16];
        char* src = const_cast<char*>(in);
        char* dst = out;
        std::size_t inLeft = len, outLeft = sizeof out;
        if (iconv(cd_, &src, &inLeft, &dst, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
            return std::nullopt;
        return std::string(out, static_cast<std::size_t>(dst - out));
    }

private:
    iconv_t cd_;
};

std::mutex decoderMutex;

const std::string& pairGlyph(std::uint8_t lead, std::uint8_t trail) {
    static std::unordered_map<std::uint16_t, std::string> cache;
    static Cp932Decoder decoder;
    std::lock_guard lock(decoderMutex);
    std::uint16_t key = static_cast<std::uint16_t>(lead << 8 | trail);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    auto s = decoder.decode(in, 2);
    return cache.emplace(key, s ? *s : std::string("\xEF\xBC\x9F")).first->second;
}

std::string singleGlyph(std::uint8_t b) {
    if (b >= 0x20 && b < 0x7F) return std::string(1, static_cast<char>(b));
    if (b >= 0xA1 && b <= 0xDF) {  // half-width katakana, U+FF61..U+FF9F
        unsigned cp = 0xFF61 + (b - 0xA1);
        std::string s;
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
        return s;
    }
    return " ";
}

}  // namespace

std::string cellGlyphUtf8(const platform::TextScreen& screen, int row, int col) {
    const auto& c = screen.at(row, col);
    if (c.part == platform::CellPart::Lead && col + 1 < platform::TextScreen::Cols)
        return pairGlyph(c.ch, screen.at(row, col + 1).ch);
    if (c.part == platform::CellPart::Trail) return "";
    return singleGlyph(c.ch);
}

std::string sjisToUtf8(const std::string& sjis) {
    std::string out;
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        auto b = static_cast<std::uint8_t>(sjis[i]);
        bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (lead && i + 1 < sjis.size()) {
            out += pairGlyph(b, static_cast<std::uint8_t>(sjis[i + 1]));
            ++i;
        } else if (b < 0x80) {
            out += static_cast<char>(b);
        } else {
            out += singleGlyph(b);
        }
    }
    return out;
}

}  // namespace tvk::host

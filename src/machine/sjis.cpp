/*
 * Turns text into CP932 and cuts CP932 text between characters. utf8ToSjis is strict and reports
 * failure, which sjis, made for literals, raises as an exception; toSjisLossy substitutes instead.
 */
#include "machine/sjis.h"

#include <map>
#include <mutex>
#include <stdexcept>

#include "platform/sjis_bytes.h"
#include "text/text_conversion.h"

namespace tvk::machine {

std::optional<std::string> utf8ToSjis(std::string_view utf8, std::size_t* failedAt) {
    text::Converted c = text::convertText(utf8, text::Encoding::Utf8, text::Encoding::Cp932);
    if (c.ok) return std::move(c.text);
    if (failedAt) *failedAt = c.failedAt;
    return std::nullopt;
}

// With bytes = 3 and two double-byte characters, keep reaches 2 and the next step to 4 is refused,
// so 2 bytes remain. A lead byte cut off at the text's end is dropped too. The result points into
// the caller's text.
std::string_view sjisFit(std::string_view text, std::size_t bytes) {
    std::size_t keep = 0;
    while (keep < text.size()) {
        auto b = static_cast<unsigned char>(text[keep]);
        std::size_t next = keep + (platform::isSjisLeadByte(b) ? 2 : 1);
        if (next > bytes || next > text.size()) break;
        keep = next;
    }
    return text.substr(0, keep);
}

std::string toSjisLossy(std::string_view text, const char* codeset) {
    // a codeset we have no table for: the usual one
    return text::convertLossy(text, text::encodingNamed(codeset).value_or(text::Encoding::Utf8), text::Encoding::Cp932);
}

const char* sjis(const char* utf8) {
    static std::mutex mutex;
    // Map nodes do not move and no entry is erased, so returned pointers stay good as the cache
    // grows.
    static std::map<std::string, std::string, std::less<>> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(std::string_view(utf8));
    if (it == cache.end()) {
        auto converted = utf8ToSjis(utf8);
        if (!converted) throw std::logic_error(std::string("no Shift-JIS form for: ") + utf8);
        it = cache.emplace(utf8, std::move(*converted)).first;
    }
    return it->second.c_str();
}

}  // namespace tvk::machine

#include "machine/sjis.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <new>
#include <mutex>
#include <stdexcept>

namespace tvk::machine {

namespace {
const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);

// Loading the tables takes memory, and iconv_open says EINVAL when it finds none: where
// memory is that short, the failure is the one callers handle, not an unknown encoding.
iconv_t openConverter(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == NoConverter) {
        std::unique_ptr<char[]> probe(new (std::nothrow) char[1 << 20]);
        if (!probe) throw std::bad_alloc();
    }
    return cd;
}
}  // namespace

Converted convertText(std::string_view text, const char* from, const char* to) {
    iconv_t cd = openConverter(to, from);
    if (cd == NoConverter) throw std::runtime_error(std::string("iconv cannot convert ") + from);
    Converted result;
    char* src = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* dst = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t r = iconv(cd, &src, &inLeft, &dst, &outLeft);
        result.text.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        result.ok = false;
        break;
    }
    iconv_close(cd);
    result.failedAt = text.size() - inLeft;
    return result;
}

std::optional<std::string> utf8ToSjis(std::string_view utf8, std::size_t* failedAt) {
    Converted c = convertText(utf8, "UTF-8", "CP932");
    if (c.ok) return std::move(c.text);
    if (failedAt) *failedAt = c.failedAt;
    return std::nullopt;
}

std::string_view sjisFit(std::string_view text, std::size_t bytes) {
    std::size_t keep = 0;
    while (keep < text.size()) {
        auto b = static_cast<unsigned char>(text[keep]);
        std::size_t next = keep + (((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ? 2 : 1);
        if (next > bytes || next > text.size()) break;
        keep = next;
    }
    return text.substr(0, keep);
}

std::string toSjisLossy(std::string_view text, const char* codeset) {
    if (iconv_t probe = openConverter("CP932", codeset); probe != NoConverter) {
        iconv_close(probe);
    } else {
        codeset = "UTF-8";  // an encoding iconv does not know: the usual one
    }
    bool utf8 = std::string_view(codeset) == "UTF-8";
    std::string out;
    while (!text.empty()) {
        Converted c = convertText(text, codeset, "CP932");
        out += c.text;
        if (c.ok) break;
        // one mark for a whole UTF-8 character: its lead byte and the continuation bytes after it
        std::size_t skip = 1;
        if (utf8)
            while (skip < 4 && c.failedAt + skip < text.size() &&
                   (static_cast<unsigned char>(text[c.failedAt + skip]) & 0xC0) == 0x80)
                ++skip;
        out += '?';
        text.remove_prefix(std::min(text.size(), c.failedAt + skip));
    }
    return out;
}

const char* sjis(const char* utf8) {
    static std::mutex mutex;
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

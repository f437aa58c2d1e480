#include "machine/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <stdexcept>

namespace tvk::machine {

std::optional<std::string> utf8ToSjis(std::string_view utf8, std::size_t* failedAt) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no CP932 table");
    std::string out(utf8.size() + 8, '\0');
    char* src = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* dst = out.data();
    std::size_t outLeft = out.size();
    bool ok = true;
    while (inLeft > 0) {
        if (iconv(cd, &src, &inLeft, &dst, &outLeft) != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {  // Shift-JIS is never longer than UTF-8, but be safe
            std::size_t used = static_cast<std::size_t>(dst - out.data());
            out.resize(out.size() * 2);
            dst = out.data() + used;
            outLeft = out.size() - used;
            continue;
        }
        ok = false;
        break;
    }
    std::size_t used = static_cast<std::size_t>(dst - out.data());
    iconv_close(cd);
    if (!ok) {
        if (failedAt) *failedAt = utf8.size() - inLeft;
        return std::nullopt;
    }
    out.resize(used);
    return out;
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
    iconv_t cd = iconv_open("CP932", codeset);
    if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no CP932 table");
    bool utf8 = std::string_view(codeset) == "UTF-8";
    std::string out;
    char* src = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char buffer[256];
    while (inLeft > 0) {
        char* dst = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t r = iconv(cd, &src, &inLeft, &dst, &outLeft);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        // one mark for a whole UTF-8 character: its lead byte and the continuation bytes after it
        std::size_t skip = 1;
        if (utf8)
            while (skip < 4 && skip < inLeft && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80) ++skip;
        out += '?';
        src += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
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

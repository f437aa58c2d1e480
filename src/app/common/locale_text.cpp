#include "app/common/locale_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "host/core/terminal_encoding.h"
#include "host/terminal/locale_codeset.h"

namespace tvk::app {

namespace {
std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}
}  // namespace

// The same reading of the locale as the drill's terminal, so both speak one encoding.
LocaleText::LocaleText() {
    std::string codeset = host::localeCodeset();
    if (host::classifyCodeset(codeset) != host::TerminalCharset::Utf8) cd_ = iconv_open(codeset.c_str(), "UTF-8");
}

LocaleText::~LocaleText() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
}

std::string LocaleText::operator()(const std::string& utf8) const {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return utf8;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    while (inLeft > 0) {
        char buffer[256];
        char* dst = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t done = iconv(cd_, &in, &inLeft, &dst, &outLeft);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // A character the encoding lacks: a question mark in its place.
            std::size_t skip = std::min(inLeft, utf8Length(static_cast<unsigned char>(*in)));
            in += skip;
            inLeft -= skip;
            out += '?';
        }
    }
    return out;
}

}  // namespace tvk::app

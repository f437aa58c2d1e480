/*
 * Converts UTF-8 text to the locale's encoding by a route the constructor picks once. UTF-8
 * locales leave both members unset, Shift-JIS and EUC-JP use the program's own tables, and other
 * codesets go through iconv. The call operator tries the tables, then iconv, and otherwise returns
 * the text unchanged, as it does on Windows.
 */
#include "app/common/locale_text.h"

#ifndef _WIN32
#include <iconv.h>
#endif

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "host/core/terminal_encoding.h"
#include "platform/locale_codeset.h"

namespace tvk::app {

#ifdef _WIN32
// Windows: UTF-8 always (the console is set to it while the program runs).
class LocaleText::SystemConverter {
public:
    std::string operator()(const std::string& utf8) const { return utf8; }
};

LocaleText::LocaleText(const std::string&) {}
#else
class LocaleText::SystemConverter {
public:
    explicit SystemConverter(const std::string& codeset) : cd_(iconv_open(codeset.c_str(), "UTF-8")) {}
    ~SystemConverter() {
        if (ok()) iconv_close(cd_);
    }
    SystemConverter(const SystemConverter&) = delete;
    SystemConverter& operator=(const SystemConverter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    std::string operator()(const std::string& utf8) const {
        // The descriptor outlives the call, so any shift state left by an earlier text is cleared
        // first.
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
            // E2BIG means only that the buffer filled up; iconv has already advanced the input, so
            // the next round carries on from there.
            if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
                // A character the encoding lacks: a question mark in its place.
                text::Decoded d = text::decodeFirst(std::string_view(in, inLeft), text::Encoding::Utf8);
                // At least one byte is skipped so that the loop ends, and at most what is left so
                // that the unsigned count cannot wrap. A three-byte kanji the codeset lacks thus
                // gives one '?'.
                std::size_t skip = std::min(inLeft, std::max<std::size_t>(d.length, 1));
                in += skip;
                inLeft -= skip;
                out += '?';
            }
        }
        return out;
    }

private:
    iconv_t cd_;
};

LocaleText::LocaleText(const std::string& codeset) {
    switch (host::classifyCodeset(codeset)) {
    case host::TerminalCharset::Utf8: break;
    case host::TerminalCharset::ShiftJis: ours_ = text::Encoding::Cp932; break;
    case host::TerminalCharset::EucJp: ours_ = text::Encoding::EucJpMs; break;
    case host::TerminalCharset::Other:
        system_ = std::make_unique<SystemConverter>(codeset);
        // A codeset iconv refuses is dropped here, because the converter's call operator does not
        // check its descriptor; the text then stays UTF-8.
        if (!system_->ok()) system_.reset();
        break;
    }
}
#endif

// The same reading of the locale as the drill's terminal, so both speak one encoding.
LocaleText::LocaleText() : LocaleText(platform::localeCodeset()) {}

// Defined here because unique_ptr needs the complete SystemConverter to delete it.
LocaleText::~LocaleText() = default;

std::string LocaleText::operator()(const std::string& utf8) const {
    if (ours_) return text::convertLossy(utf8, text::Encoding::Utf8, *ours_);
    if (system_) return (*system_)(utf8);
    return utf8;
}

}  // namespace tvk::app

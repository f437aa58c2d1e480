#include "host/core/terminal_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace tvk::host {

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    struct Result {
        std::string out;
        std::size_t consumed = 0;
        int error = 0;  // 0, EINVAL (incomplete input) or EILSEQ
    };
    Result convert(std::string_view in) {
        Result r;
        if (!ok()) {
            r.error = EILSEQ;
            return r;
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        while (inLeft > 0) {
            char buf[64];
            char* dst = buf;
            std::size_t outLeft = sizeof buf;
            std::size_t n = iconv(cd_, &src, &inLeft, &dst, &outLeft);
            r.out.append(buf, static_cast<std::size_t>(dst - buf));
            if (n == static_cast<std::size_t>(-1) && errno != E2BIG) {
                r.error = errno == EINVAL ? EINVAL : EILSEQ;
                break;
            }
        }
        r.consumed = in.size() - inLeft;
        return r;
    }

private:
    iconv_t cd_;
};

namespace {

std::string normalised(std::string_view codeset) {
    std::string s;
    for (char c : codeset)
        if (std::isalnum(static_cast<unsigned char>(c))) s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

const char* iconvName(TerminalCharset cs, const std::string& codeset) {
    return cs == TerminalCharset::Other ? codeset.c_str() : (cs == TerminalCharset::Utf8 ? "UTF-8" : "CP932");
}

}  // namespace

std::string iconvCodeset(const std::string& codeset) { return iconvName(classifyCodeset(codeset), codeset); }

TerminalCharset classifyCodeset(std::string_view codeset) {
    std::string n = normalised(codeset);
    static const char* const sjisNames[] = {"SJIS", "SHIFTJIS", "CP932", "WINDOWS31J", "MSKANJI",
                                            "SJISWIN", "SJISOPEN", "CSSHIFTJIS", "IBM943"};
    static const char* const asciiNames[] = {"", "ANSIX341968", "ASCII", "USASCII", "646", "C", "POSIX"};
    if (n == "UTF8") return TerminalCharset::Utf8;
    if (std::find(std::begin(sjisNames), std::end(sjisNames), n) != std::end(sjisNames)) return TerminalCharset::ShiftJis;
    if (std::find(std::begin(asciiNames), std::end(asciiNames), n) != std::end(asciiNames)) return TerminalCharset::Utf8;
    return TerminalCharset::Other;
}

char32_t firstCodePoint(std::string_view s) {
    if (s.empty()) return 0;
    auto b = static_cast<unsigned char>(s[0]);
    int len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || s.size() < static_cast<std::size_t>(len)) return 0;
    char32_t cp = len == 1 ? b : b & (0x7F >> len);
    for (int i = 1; i < len; ++i) cp = cp << 6 | (static_cast<unsigned char>(s[i]) & 0x3F);
    return cp;
}

bool alwaysWide(char32_t cp) {
    static constexpr std::pair<char32_t, char32_t> wide[] = {
        {0x1100, 0x115F}, {0x2329, 0x232A}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF},
        {0x4E00, 0x9FFF}, {0xA000, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFE10, 0xFE19},
        {0xFE30, 0xFE6F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x20000, 0x3FFFD},
    };
    return std::any_of(std::begin(wide), std::end(wide), [cp](auto r) { return cp >= r.first && cp <= r.second; });
}

GlyphEncoder::GlyphEncoder(const std::string& codeset)
    : charset_(classifyCodeset(codeset)), fromSjis_(std::make_unique<Iconv>("UTF-8", "CP932")) {
    if (charset_ == TerminalCharset::Other) {
        toTerminal_ = std::make_unique<Iconv>(codeset.c_str(), "UTF-8");
        if (!toTerminal_->ok()) charset_ = TerminalCharset::Utf8;  // an unknown codeset: the usual case
    }
}

GlyphEncoder::~GlyphEncoder() = default;

Glyph GlyphEncoder::fromUtf8(const std::string& utf8, bool twoCells) {
    char32_t cp = firstCodePoint(utf8);
    int width = twoCells ? (alwaysWide(cp) ? 2 : 0) : 1;
    if (charset_ == TerminalCharset::Utf8) return {utf8, width};
    auto r = toTerminal_->convert(utf8);
    if (r.error == 0) return {r.out, width};
    return {twoCells ? "??" : "?", twoCells ? 2 : 1};  // two narrow marks keep the two columns exactly
}

const Glyph& GlyphEncoder::single(std::uint8_t b) {
    std::uint16_t key = printable(b) ? b : ' ';
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    Glyph g;
    if (charset_ == TerminalCharset::ShiftJis || key < 0x80) {
        g = {std::string(1, static_cast<char>(key)), 1};
    } else {
        auto r = fromSjis_->convert(std::string(1, static_cast<char>(key)));
        g = fromUtf8(r.error ? std::string("?") : r.out, false);
    }
    return cache_.emplace(key, std::move(g)).first->second;
}

const Glyph& GlyphEncoder::pair(std::uint8_t lead, std::uint8_t trail) {
    std::uint16_t key = static_cast<std::uint16_t>(lead << 8 | trail);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    auto r = fromSjis_->convert(std::string_view(in, 2));
    bool valid = r.error == 0 && !r.out.empty();
    Glyph g;
    if (charset_ == TerminalCharset::ShiftJis) {
        // a Shift-JIS terminal draws every double-byte character in two cells
        g = valid ? Glyph{std::string(in, 2), 2} : Glyph{"\x81\x48", 2};
    } else {
        g = fromUtf8(valid ? r.out : std::string("\xEF\xBC\x9F"), true);
    }
    return cache_.emplace(key, std::move(g)).first->second;
}

std::string GlyphEncoder::text(std::string_view utf8) {
    if (charset_ == TerminalCharset::Utf8) return std::string(utf8);
    if (charset_ == TerminalCharset::ShiftJis) {
        Iconv cd("CP932", "UTF-8");
        auto r = cd.convert(utf8);
        return r.error ? std::string() : r.out;
    }
    auto r = toTerminal_->convert(utf8);
    return r.error ? std::string() : r.out;
}

TextToSjis::TextToSjis(const std::string& codeset) {
    auto cs = classifyCodeset(codeset);
    cd_ = std::make_unique<Iconv>("CP932", iconvName(cs, codeset));
    if (!cd_->ok()) cd_ = std::make_unique<Iconv>("CP932", "UTF-8");
    unicode_ = std::make_unique<Iconv>("CP932", "UTF-8");
}

TextToSjis::~TextToSjis() = default;
TextToSjis::TextToSjis(TextToSjis&&) noexcept = default;
TextToSjis& TextToSjis::operator=(TextToSjis&&) noexcept = default;

std::string TextToSjis::feed(std::uint8_t byte) {
    constexpr std::size_t MaxPending = 8;  // longer than any character of any codeset
    pending_ += static_cast<char>(byte);
    std::string out;
    while (!pending_.empty()) {
        auto r = cd_->convert(pending_);
        out += r.out;
        if (r.error == 0) {
            pending_.clear();
        } else if (r.error == EINVAL) {
            pending_.erase(0, r.consumed);  // the start of a character: wait for the rest
            break;
        } else {
            pending_.erase(0, r.consumed + 1);  // drop the byte that cannot start a character
        }
    }
    if (pending_.size() > MaxPending) pending_.clear();
    return foldFullWidthAlnum(out);
}

std::string TextToSjis::codePoint(char32_t cp) {
    if (cp >= 0x110000 || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
    std::string utf8;
    auto add = [&utf8](char32_t v) { utf8 += static_cast<char>(v); };
    if (cp < 0x80) {
        add(cp);
    } else if (cp < 0x800) {
        add(0xC0 | cp >> 6), add(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        add(0xE0 | cp >> 12), add(0x80 | (cp >> 6 & 0x3F)), add(0x80 | (cp & 0x3F));
    } else {
        add(0xF0 | cp >> 18), add(0x80 | (cp >> 12 & 0x3F)), add(0x80 | (cp >> 6 & 0x3F)), add(0x80 | (cp & 0x3F));
    }
    auto r = unicode_->convert(utf8);
    return r.error ? std::string() : foldFullWidthAlnum(r.out);
}

std::string foldFullWidthAlnum(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto b = static_cast<std::uint8_t>(s[i]);
        bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (!lead || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        auto t = static_cast<std::uint8_t>(s[i + 1]);
        if (b == 0x82 && t >= 0x4F && t <= 0x58) {
            out += static_cast<char>('0' + (t - 0x4F));
        } else if (b == 0x82 && t >= 0x60 && t <= 0x79) {
            out += static_cast<char>('A' + (t - 0x60));
        } else if (b == 0x82 && t >= 0x81 && t <= 0x9A) {
            out += static_cast<char>('a' + (t - 0x81));
        } else {
            out += s.substr(i, 2);
        }
        ++i;
    }
    return out;
}

}  // namespace tvk::host

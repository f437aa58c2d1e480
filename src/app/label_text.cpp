/*
 * Converts a label and then replaces control bytes. That order is safe for Japanese text: the
 * bytes of a multi-byte UTF-8 character are all 0x80 or above.
 */
#include "app/label_text.h"

#include "host/sjis_text.h"

namespace tvk::app {

std::string labelUtf8(std::string_view sjis) {
    std::string text = host::sjisToUtf8(std::string(sjis));
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}

const std::string& LabelCache::operator()(std::string_view sjis) {
    // filled_ makes the first call convert even an empty label, which equals the initial sjis_. A
    // different label overwrites the string returned before.
    if (!filled_ || sjis != sjis_) {
        sjis_ = sjis;
        utf8_ = labelUtf8(sjis);
        filled_ = true;
    }
    return utf8_;
}

}  // namespace tvk::app

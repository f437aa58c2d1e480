/*
 * Converts labels for printing and remembers the results by their Shift-JIS bytes, so a repeated
 * label costs one lookup.
 */
#include "app/log/label_text.h"

#include "host/core/sjis_text.h"

namespace tvk::app {

std::string labelUtf8(std::string_view sjis) {
    std::string text = host::sjisToUtf8(std::string(sjis));
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}

const std::string& LabelCache::operator()(std::string_view sjis) {
    auto it = utf8_.find(sjis);
    if (it != utf8_.end()) return it->second;
    // With 256 labels kept, a new one empties the whole map first. A returned reference therefore
    // holds only until a later call brings an unknown label.
    if (utf8_.size() == Kept) utf8_.clear();
    return utf8_.emplace(std::string(sjis), labelUtf8(sjis)).first->second;
}

}  // namespace tvk::app

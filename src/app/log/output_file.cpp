/*
 * Decides whether an output name may be used, opens it and words the reason for a failure. The
 * caller must ask outputRefused first, since opening already empties the file.
 */
#include "app/log/output_file.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/path_text.h"

namespace tvk::app {

namespace {
// `end` must be in lower case, as only the name's characters are folded.
bool endsWithNoCase(const std::string& s, const char* end) {
    std::size_t n = std::strlen(end);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != end[i]) return false;
    return true;
}
}  // namespace

std::string outputRefused(const std::string& name) {
    if (endsWithNoCase(name, ".dat") || endsWithNoCase(name, ".tk"))
        return "記録や問題のファイルには書かない (not written over a history or a problem file)";
    return {};
}

std::FILE* openOutput(const std::string& name) {
#ifdef _WIN32
    return _wfopen(platform::pathFromText(name).c_str(), L"wb");
#else
    return std::fopen(name.c_str(), "wb");
#endif
}

std::string whyUnwritable(const std::string& name) {
    (void)name;
    // errno holds the latest failure, so this belongs right after the failed call.
    return std::string(std::strerror(errno));
}

}  // namespace tvk::app

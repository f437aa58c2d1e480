#include "platform/locale_codeset.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <string_view>

namespace tvk::platform {

namespace {

// The codeset part of a locale name such as ja_JP.UTF-8@euro.
std::string codesetOfName(const char* name) {
    if (!name) return {};
    std::string_view n(name);
    auto dot = n.find('.');
    if (dot == std::string_view::npos) return {};
    n.remove_prefix(dot + 1);
    return std::string(n.substr(0, n.find('@')));
}

}  // namespace

std::string localeCodeset() {
    if (locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
        std::string cs = nl_langinfo_l(CODESET, loc);
        freelocale(loc);
        return cs;
    }
    // a locale that is named but not installed still tells what the terminal speaks
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return codesetOfName(v);
    }
    return {};
}

}  // namespace tvk::platform

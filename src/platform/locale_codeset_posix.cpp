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

// The name the character type comes from, as the C library picks it.
const char* ctypeName() {
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return v;
    }
    return nullptr;
}

bool namesUtf8(const std::string& codeset) {
    std::string n;
    for (char c : codeset)
        if (c != '-' && c != '_') n += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return n == "UTF8";
}

}  // namespace

std::string localeCodeset() {
    // A UTF-8 locale, installed or not, speaks UTF-8: told by its name, without loading it and
    // reading its files and the alias list on the way to every first screen.
    if (namesUtf8(codesetOfName(ctypeName()))) return "UTF-8";
    if (locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
        std::string cs = nl_langinfo_l(CODESET, loc);
        freelocale(loc);
        return cs;
    }
    // a locale that is named but not installed still tells what the terminal speaks
    return codesetOfName(ctypeName());
}

}  // namespace tvk::platform

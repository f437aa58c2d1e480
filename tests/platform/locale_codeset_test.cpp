/*
 * Checks which locale variable decides the codeset that localeCodeset reports, using glibc's names
 * for it. Each case overwrites the process environment, which a guard object puts back at the end
 * of the test.
 */
#include "platform/locale_codeset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace tvk::platform {
namespace {

// glibc's locales: installed ones are loaded, others named only (no xx_YY is installed).
#if defined(__GLIBC__)
struct Environment {
    const char* all;
    const char* ctype;
    const char* lang;
    const char* codeset;
};

class SavedLocaleVariables {
public:
    SavedLocaleVariables() {
        for (int i = 0; i < 3; ++i)
            if (const char* v = std::getenv(Names[i])) saved_[i] = v;
    }
    ~SavedLocaleVariables() {
        for (int i = 0; i < 3; ++i) {
            if (saved_[i]) setenv(Names[i], saved_[i]->c_str(), 1);
            else unsetenv(Names[i]);
        }
    }
    // The values must stand in the order of Names, as the two arrays are matched by index.
    static void set(const Environment& e) {
        const char* values[] = {e.all, e.ctype, e.lang};
        for (int i = 0; i < 3; ++i) setenv(Names[i], values[i], 1);
    }

private:
    static constexpr const char* Names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    // No value means the variable was unset, so the destructor removes it rather than leaving it
    // empty.
    std::optional<std::string> saved_[3];
};

TEST(LocaleCodeset, TheVariableThatRulesTheCharacterTypeTells) {
    // LC_ALL comes before LC_CTYPE, and that before LANG: "C" in the first gives ANSI_X3.4-1968
    // although the second says UTF-8.
    const Environment cases[] = {
        {"C.UTF-8", "", "", "UTF-8"},
        {"", "", "xx_YY.utf8", "UTF-8"},  // named, not installed
        {"", "C.UTF-8", "xx_YY.eucJP", "UTF-8"},
        {"xx_YY.eucJP", "C.UTF-8", "", "eucJP"},
        {"C", "C.UTF-8", "", "ANSI_X3.4-1968"},
        {"", "", "", "ANSI_X3.4-1968"},
    };
    SavedLocaleVariables saved;
    for (const auto& e : cases) {
        SavedLocaleVariables::set(e);
        EXPECT_EQ(localeCodeset(), e.codeset) << e.all << " / " << e.ctype << " / " << e.lang;
    }
}
#endif

}  // namespace
}  // namespace tvk::platform

#pragma once
// Text for the terminal in the locale's encoding: UTF-8 as it is where the locale is UTF-8 or
// plain ASCII (a C locale nearly always sits on a UTF-8 terminal), converted otherwise.
#include <iconv.h>

#include <string>

namespace tvk::app {

class LocaleText {
public:
    LocaleText();  // reads LC_CTYPE from the environment
    ~LocaleText();
    LocaleText(const LocaleText&) = delete;
    LocaleText& operator=(const LocaleText&) = delete;

    // A character the locale's encoding lacks becomes '?'.
    std::string operator()(const std::string& utf8) const;
    bool utf8() const { return cd_ == reinterpret_cast<iconv_t>(-1); }  // text passes as it is

private:
    iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
};

}  // namespace tvk::app

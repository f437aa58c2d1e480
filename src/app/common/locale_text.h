#pragma once
// Text for the terminal in the locale's encoding: UTF-8 as it is where the locale is UTF-8 or
// plain ASCII (a C locale nearly always sits on a UTF-8 terminal), converted otherwise.
#include <memory>
#include <optional>
#include <string>

#include "machine/text_conversion.h"

namespace tvk::app {

class LocaleText {
public:
    LocaleText();  // reads LC_CTYPE from the environment
    ~LocaleText();
    LocaleText(const LocaleText&) = delete;
    LocaleText& operator=(const LocaleText&) = delete;

    // A character the locale's encoding lacks becomes '?'.
    std::string operator()(const std::string& utf8) const;
    bool utf8() const { return !ours_ && !system_; }  // text passes as it is

private:
    class SystemConverter;  // a codeset none of our tables know, through the system's iconv
    std::optional<machine::Encoding> ours_;
    std::unique_ptr<SystemConverter> system_;
};

}  // namespace tvk::app

#pragma once
// Text for the terminal in the locale's encoding: UTF-8 as it is where the locale is UTF-8 or
// plain ASCII (a C locale nearly always sits on a UTF-8 terminal), converted otherwise.
#include <memory>
#include <optional>
#include <string>

#include "text/text_conversion.h"

namespace tvk::app {

class LocaleText {
public:
    LocaleText();  // the environment's, as platform::localeCodeset() reads it
    explicit LocaleText(const std::string& codeset);
    ~LocaleText();
    LocaleText(const LocaleText&) = delete;
    LocaleText& operator=(const LocaleText&) = delete;

    // A character the locale's encoding lacks becomes '?'.
    std::string operator()(const std::string& utf8) const;
    bool utf8() const { return !ours_ && !system_; }  // text passes as it is

private:
    class SystemConverter;  // a codeset none of our tables know, through the system's iconv
    std::optional<text::Encoding> ours_;
    std::unique_ptr<SystemConverter> system_;
};

}  // namespace tvk::app

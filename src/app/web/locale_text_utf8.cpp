// The page's LocaleText: a browser shows UTF-8, so text passes as it is. It stands in for the
// terminal's, which reads the locale and may convert through the system's iconv, whose tables
// would make the page's module twice as large.
#include "app/common/locale_text.h"

namespace tvk::app {

class LocaleText::SystemConverter {};

LocaleText::LocaleText() = default;
LocaleText::LocaleText(const std::string&) {}
LocaleText::~LocaleText() = default;

std::string LocaleText::operator()(const std::string& utf8) const { return utf8; }

}  // namespace tvk::app

#pragma once
// tvk-log's view for a person: blocks of text with charts, in the locale's encoding, in
// colour when asked.
#include <string>
#include <string_view>

#include "app/common/locale_text.h"
#include "app/log/summary.h"

namespace tvk::app {

struct LogStyle {
    const LocaleText& text;
    bool colour = false;
    bool blocks = true;  // block characters; ASCII where the locale has none
};

std::string drillBlock(const DrillSummary& drill, const LogStyle& style, std::string_view indent = "");
std::string dayLines(const DayTable& days, const LogStyle& style);
std::string fileHeading(const std::string& path, const LogStyle& style);  // path as given
std::string noRunsLine(const LogStyle& style);
std::string damagedLine(const DamagedLines& damaged, const LogStyle& style);

}  // namespace tvk::app

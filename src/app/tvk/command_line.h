#pragma once
// What the command line asks of tvk before the drill reads it: the help, the version, or a
// run. The drill's own options are read by the drill.
#include <string>
#include <string_view>
#include <vector>

namespace tvk::app {

enum class TvkRequest { Run, Help, Version, Refused };

// Refused, with the reason in `error`, for a drill option written with a space before its
// character (-S x): the drill would take NUL for it and pass over the x.
TvkRequest tvkRequest(const std::vector<std::string_view>& args, std::string& error);

extern const char* const TvkUsage;

}  // namespace tvk::app

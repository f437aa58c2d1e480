#pragma once
// What the command line asks of tvk before the drill reads it: the help, the version, or a
// run. The drill's own options are read by the drill.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tvk::app {

enum class TvkRequest { Run, Help, Version, Refused };

// Whether a word names a problem file as the drill would find it (NAME.TK).
using NamesFile = std::function<bool(std::string_view)>;

// Refused, with the reason in `error`, for a word the drill would take wrongly: a long option
// other than --help and --version, an option letter it does not know (it would pass over it,
// or take it for a file name), a drill option written with a space before its character (-S x:
// the drill would take NUL for it and pass over the x).
TvkRequest tvkRequest(const std::vector<std::string_view>& args, std::string& error, const NamesFile& namesFile);

extern const char* const TvkUsage;
extern const char* const TvkUsageJapanese;

}  // namespace tvk::app

#include "app/tvk/command_line.h"

#include "app/common/program_output.h"
#include "engine/drill_options.h"

namespace tvk::app {

namespace {

bool isBareDrillOption(std::string_view arg) {
    return arg.size() == 2 && (arg[0] == '-' || arg[0] == '/') && engine::drillOption(arg[1]);
}

// What the drill would do with a word that begins with "-" and that tvk refuses instead: a
// long option, or a letter the drill does not know. The drill's own rules keep two meanings:
// a sole short word such as -x is its usage screen, and a first word that is a path or names a
// problem file is that file. Words that begin with "/" are left to the drill, as "/" also
// begins a path.
bool refusedWord(const std::vector<std::string_view>& args, std::size_t i, const NamesFile& namesFile) {
    std::string_view arg = args[i];
    if (!arg.starts_with('-')) return false;
    if (arg.starts_with("--")) return true;
    if (arg.size() > 1 && engine::drillOption(arg[1])) return false;
    // the drill's own reading of a first word: a path (a "/" after its first byte) or a file
    if (i == 0 && ((arg.size() > 3 && arg.find('/', 1) != arg.npos) || namesFile(arg))) return false;
    return !(args.size() == 1 && arg.size() <= 3);
}

}  // namespace

TvkRequest tvkRequest(const std::vector<std::string_view>& args, std::string& error, const NamesFile& namesFile) {
    for (auto arg : args) {
        switch (commonOption(arg)) {
        case CommonOption::Help: return TvkRequest::Help;
        case CommonOption::Version: return TvkRequest::Version;
        case CommonOption::None: break;
        }
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (refusedWord(args, i, namesFile)) {
            error = "unknown option '" + std::string(args[i]) + "'";
            return TvkRequest::Refused;
        }
        if (i + 1 < args.size() && isBareDrillOption(args[i]) && args[i + 1].size() == 1) {
            std::string bare(args[i]);
            error = "option " + bare + " takes its character right after it: " + bare + std::string(args[i + 1]) +
                    ", not " + bare + " " + std::string(args[i + 1]);
            return TvkRequest::Refused;
        }
    }
    return TvkRequest::Run;
}

}  // namespace tvk::app

// tvk on Windows: the UTF-16 command line as UTF-8, the drill file's wildcards expanded, then
// the drill.
#include <string>

#include "app/common/program_output.h"
#include "app/common/wide_arguments.h"
#include "app/common/wildcard_files.h"
#include "app/tvk/tvk_main.h"

namespace {

using namespace tvk;

// The drill's file as a pattern, as the drill finds its file: with ".TK" first. Several files
// cannot be one drill: false, with their names.
bool expandDrillFile(app::Utf8Arguments& args, std::string& error) {
    auto words = args.afterProgram();
    if (words.empty() || words[0].starts_with('-') || words[0].starts_with('/') || !app::hasWildcard(words[0]))
        return true;
    std::string pattern(words[0]);
    auto files = app::filesMatching(pattern + ".TK");
    if (files.empty()) files = app::filesMatching(pattern);
    if (files.size() > 1) {
        error = "'" + pattern + "' names several files:";
        for (const auto& file : files) error += " " + file;
        return false;
    }
    if (files.size() == 1) args.replace(1, files);
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** wargv) {
    app::Utf8Arguments args(argc, wargv, app::Wildcards::AsTyped);
    std::string error;
    if (!expandDrillFile(args, error)) return app::refuseCommandLine("tvk", error);
    return app::tvkMain(args.argc(), args.argv());
}

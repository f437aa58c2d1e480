#include "app/tvk/command_line.h"

#include "app/common/program_output.h"

namespace tvk::app {

const char* const TvkUsage =
    "Usage: tvk [NAME] [-Ac] [-B1] [-Nc] [-Sc]\n"
    "       tvk -h | --help | -V | --version\n"
    "\n"
    "Runs the fill-in-the-blank drill of the problem file NAME.TK (the extension is added;\n"
    "NAME may have a directory part). Without NAME: a usage screen, then RENSYU00.TK of the\n"
    "current directory, or the installed sample where there is none. Pick the choice for\n"
    "each blank with its key (1-9, A-P) or a click on its number; press ESC to give up.\n"
    "Every finished run adds a line to drilllog.dat in the current directory.\n"
    "\n"
    "Options: the character c follows the letter without a space (-S!, not -S !);\n"
    "\"/\" serves as \"-\".\n"
    "  -Ac  the character that begins choice lines and separates choices (default #)\n"
    "  -B1  sound cues on (the default); -B with any other character turns them off\n"
    "  -Nc  the highest choice that can be picked: 5 to 9, or A to P for 10 to 25\n"
    "       (default 5); a /N line in the problem file wins over it\n"
    "  -Sc  the key that skips a question; it comes back later (default #)\n"
    "  -h, --help     print this help\n"
    "  -V, --version  print the version\n"
    "\n"
    "Environment:\n"
    "  TVK_MACHINE  at (PC/AT with DOS/V, the default), pc98 (NEC PC-98) or other\n"
    "  TVK_MOUSE    on (the default), or off: as if no mouse driver were installed\n"
    "  TVK_SOUND    card (the default; the terminal bell where no sound device opens),\n"
    "               bell, off, or wav:FILE (the sound written to a WAV file)\n"
    "  TVK_COLORS   dos (the DOS palette on black, the default), or terminal: the\n"
    "               terminal's own colours\n"
    "\n"
    "Exit status: 0 after a run, finished or given up; 1 when the problem file cannot be\n"
    "opened or loaded, drilllog.dat cannot be appended to or the WAV file lost sound;\n"
    "2 when tvk cannot run (no terminal, a bad TVK_* value, an option written -S x);\n"
    "128+n after signal n.\n";

namespace {

bool isBareDrillOption(std::string_view arg) {
    if (arg.size() != 2 || (arg[0] != '-' && arg[0] != '/')) return false;
    switch (arg[1]) {
        case 'A': case 'a': case 'B': case 'b': case 'N': case 'n': case 'S': case 's': return true;
        default: return false;
    }
}

}  // namespace

TvkRequest tvkRequest(const std::vector<std::string_view>& args, std::string& error) {
    for (auto arg : args) {
        switch (commonOption(arg)) {
            case CommonOption::Help: return TvkRequest::Help;
            case CommonOption::Version: return TvkRequest::Version;
            case CommonOption::None: break;
        }
    }
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (isBareDrillOption(args[i]) && args[i + 1].size() == 1) {
            std::string bare(args[i]);
            error = "option " + bare + " takes its character right after it: " + bare + std::string(args[i + 1]) +
                    ", not " + bare + " " + std::string(args[i + 1]);
            return TvkRequest::Refused;
        }
    }
    return TvkRequest::Run;
}

}  // namespace tvk::app

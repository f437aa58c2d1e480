// tvk on Windows: the console in UTF-8 and the UTF-16 command line as UTF-8, then the drill.
#include "app/common/utf8_console.h"
#include "app/common/wide_arguments.h"
#include "app/tvk/tvk_main.h"

int wmain(int argc, wchar_t** wargv) {
    tvk::app::useUtf8Console();
    tvk::app::Utf8Arguments args(argc, wargv);
    return tvk::app::tvkMain(args.argc(), args.argv());
}

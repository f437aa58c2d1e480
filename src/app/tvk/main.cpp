// tvk: the drill on the host the build uses.
#include "app/tvk/tvk_main.h"

int main(int argc, char** argv) { return tvk::app::tvkMain(argc, argv); }

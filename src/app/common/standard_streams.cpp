/*
 * Hands text unchanged to C stdio, so flushOut checks the flush itself and also the stream's error
 * flag, which remembers earlier failed writes.
 */
#include "app/common/standard_streams.h"

#include <unistd.h>

#include <cstdio>

namespace tvk::app {

void writeOut(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void writeErr(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

bool flushOut() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

bool outIsTerminal() { return isatty(STDOUT_FILENO) != 0; }

}  // namespace tvk::app

/*
 * Builds the version line and writes a program's answer, turning a failed write into exit status
 * 2.
 */
#include "app/program_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tvk::app {

std::string versionLine(const char* program) { return std::string(program) + " " TVK_VERSION "\n"; }

int printText(const char* program, const std::string& text) {
    bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // The flush comes first in the test: fwrite may only have filled the buffer, so a full disk
    // can show here.
    if (std::fflush(stdout) == 0 && written) return 0;
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program, std::strerror(errno));
    return 2;
}

}  // namespace tvk::app

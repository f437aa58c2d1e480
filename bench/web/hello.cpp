// bench/web's floor: the least a page's module can do before its first screen, linked with the
// page's own flags (src/app/web/CMakeLists.txt): read the environment as the page's does (the
// flags export ENV) and print one line.
#include <cstdio>
#include <cstdlib>

int main() {
    const char* machine = std::getenv("TVK_MACHINE");
    std::printf("hello %s\n", machine ? machine : "");
    return 0;
}

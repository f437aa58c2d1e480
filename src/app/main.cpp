// tvk: wires the real terminal to the emulated PC and runs the drill.
#include <cstdio>

int main() {
    std::fprintf(stderr, "tvk: the drill is not built yet\n");
    return 2;
}

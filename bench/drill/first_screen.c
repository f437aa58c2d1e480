/* The least a program can take from exec to a full screen: raw input, then one write of
 * 25 rows of coloured kanji, as large as the drill's first question, with the drill's prompt
 * at row 24, column 46, which the bench waits for. The bench starts it beside tvk, in the same
 * run, for the floor of the start-up figure. ESC ends it. */
#include <stdio.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

int main(void) {
    struct termios saved, raw;
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return 1;
    raw = saved;
    cfmakeraw(&raw);
    raw.c_oflag |= OPOST;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return 1;
    static const char* const kanji[] = {"\xe5\xb1\xb1", "\xe5\xb7\x9d", "\xe6\xb5\xb7", "\xe7\xa9\xba"};
    char screen[8192];
    size_t at = 0;
    at += (size_t)snprintf(screen + at, sizeof screen - at, "\x1b[?25l\x1b[2J");
    for (int row = 1; row <= 25; ++row) {
        at += (size_t)snprintf(screen + at, sizeof screen - at, "\x1b[%d;1H\x1b[%dm", row, 31 + row % 7);
        for (int col = 0; col < 39 && row != 24; ++col)
            at += (size_t)snprintf(screen + at, sizeof screen - at, "%s", kanji[(row + col) % 4]);
    }
    at += (size_t)snprintf(screen + at, sizeof screen - at, "\x1b[0m\x1b[24;46H\xe5\x85\xa5\xe5\x8a\x9b");
    if (write(STDOUT_FILENO, screen, at) < 0) return 1;
    for (;;) {
        char keys[64];
        ssize_t n = read(STDIN_FILENO, keys, sizeof keys);
        if (n <= 0 || memchr(keys, 0x1b, (size_t)n)) break;
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return 0;
}

/* The least a program can take from a key to its echo on the screen: raw input, one blocking
 * read, the key written back at the cell where the drill echoes a pick. The bench types the
 * same keys into it as into tvk, in the same run, for the floor of the key-to-screen figure.
 * ESC ends it. */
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
    /* row 24, column 46: the drill's prompt, which the bench waits for */
    static const char ready[] = "\x1b[2J\x1b[24;46H\xe5\x85\xa5";
    if (write(STDOUT_FILENO, ready, sizeof ready - 1) < 0) return 1;
    char echo[] = "\x1b[24;56H?";
    for (;;) {
        char keys[64];
        ssize_t n = read(STDIN_FILENO, keys, sizeof keys);
        if (n <= 0 || memchr(keys, 0x1b, (size_t)n)) break;
        echo[sizeof echo - 2] = keys[n - 1];
        if (write(STDOUT_FILENO, echo, sizeof echo - 1) < 0) break;
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return 0;
}

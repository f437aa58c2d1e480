/* Preloaded into tvk under callgrind (bench/drill/pick_cost.py): collection runs from the read
 * that brings a key (a digit: a pick) to the write of the frame that answers it, so that the
 * count is the pick's own and none of the frames around it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

static int collecting;

ssize_t read(int fd, void* buf, size_t n) {
    static ssize_t (*real)(int, void*, size_t);
    if (!real) real = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
    ssize_t got = real(fd, buf, n);
    if (fd == STDIN_FILENO && got == 1 && *(const char*)buf >= '1' && *(const char*)buf <= '9' && !collecting) {
        collecting = 1;
        CALLGRIND_TOGGLE_COLLECT;
    }
    return got;
}

ssize_t write(int fd, const void* buf, size_t n) {
    static ssize_t (*real)(int, const void*, size_t);
    if (!real) real = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    ssize_t put = real(fd, buf, n);
    if (fd == STDOUT_FILENO && collecting) {
        collecting = 0;
        CALLGRIND_TOGGLE_COLLECT;
    }
    return put;
}

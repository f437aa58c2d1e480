/*
 * Writes a whole buffer to a descriptor, carrying on after short writes, interruptions and a full
 * non-blocking descriptor, and giving up on other errors.
 */
#include "host/terminal/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace tvk::host {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};  // someone left the descriptor non-blocking
            // The result does not matter: after a second at most, the write is tried again.
            poll(&p, 1, 1000);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace tvk::host

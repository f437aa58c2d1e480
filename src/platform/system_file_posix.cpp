#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system_file.h"

namespace tvk::platform {

struct SystemFile::Native {
    int fd = -1;
};

namespace {
// Opens without blocking (a FIFO would wait for its other end) and keeps only regular files.
int openRegular(const std::filesystem::path& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
}  // namespace

std::unique_ptr<SystemFile> SystemFile::open(const std::filesystem::path& path, bool append) {
    int fd = openRegular(path, append ? (O_RDWR | O_APPEND | O_CREAT) : O_RDONLY);
    // reading is only for the last byte; a file we may only write still takes a record
    if (fd < 0 && append && errno == EACCES) fd = openRegular(path, O_WRONLY | O_APPEND | O_CREAT);
    if (fd < 0) return nullptr;
    auto native = std::make_unique<Native>();
    native->fd = fd;
    return std::make_unique<SystemFile>(std::move(native));
}

SystemFile::SystemFile(std::unique_ptr<Native> native) : native_(std::move(native)) {}

SystemFile::~SystemFile() { close(); }

std::int64_t SystemFile::read(char* buffer, std::size_t size) {
    for (;;) {
        ssize_t n = ::read(native_->fd, buffer, size);
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

void SystemFile::lock() {
    while (::flock(native_->fd, LOCK_EX) != 0 && errno == EINTR) {}
}

void SystemFile::unlock() { ::flock(native_->fd, LOCK_UN); }

bool SystemFile::size(std::int64_t& bytes) {
    struct stat st {};
    if (::fstat(native_->fd, &st) != 0) return false;
    bytes = st.st_size;
    return true;
}

bool SystemFile::byteAt(std::int64_t offset, char& c) { return ::pread(native_->fd, &c, 1, offset) == 1; }

std::int64_t SystemFile::appendSome(const char* bytes, std::size_t size) {
    for (;;) {
        ssize_t n = ::write(native_->fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

// A file system that cannot sync (EINVAL) has nothing more to write.
bool SystemFile::flush() { return ::fsync(native_->fd) == 0 || errno == EINVAL; }

bool SystemFile::cutBack(std::int64_t size) { return ::ftruncate(native_->fd, size) == 0; }

bool SystemFile::close() {
    if (!native_ || native_->fd < 0) return true;
    bool ok = ::close(native_->fd) == 0;
    native_->fd = -1;
    return ok;
}

}  // namespace tvk::platform

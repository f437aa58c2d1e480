/*
 * Backs SystemFile with a POSIX descriptor: open yields one for a regular file, the other members
 * read, lock, append to or truncate it, and close or the destructor gives it back. Failure reasons
 * travel as errno values or FileNotRegular: through `error` from open, as the result of appendable
 * and readable, and in error_ where a member calls failed().
 */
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
int notRegular(const struct stat& st) { return S_ISDIR(st.st_mode) ? EISDIR : FileNotRegular; }

// Opens without blocking (a FIFO would wait for its other end) and keeps only regular files.
// -1 with errno, or FileNotRegular, in `error`.
int openRegular(const std::filesystem::path& path, int flags, int& error) {
    // O_NOCTTY keeps a terminal named by the path from becoming the controlling one before the
    // type check refuses it; 0644, less the umask, matters only when O_CREAT makes the file.
    int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat st {};
    bool statted = ::fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        // The reason is taken before ::close, which may overwrite errno.
        error = statted ? notRegular(st) : errno;
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
}  // namespace

std::unique_ptr<SystemFile> SystemFile::open(const std::filesystem::path& path, bool append, int& error) {
    int fd = openRegular(path, append ? (O_RDWR | O_APPEND | O_CREAT) : O_RDONLY, error);
    // reading is only for the last byte; a file we may only write still takes a record
    if (fd < 0 && append && error == EACCES) fd = openRegular(path, O_WRONLY | O_APPEND | O_CREAT, error);
    if (fd < 0) return nullptr;
    auto native = std::make_unique<Native>();
    native->fd = fd;
    return std::make_unique<SystemFile>(std::move(native));
}

// The checks open itself makes, asked of the file system: access() with the effective ids.
int SystemFile::appendable(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return notRegular(st);
        return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
    }
    // Only a missing path goes on to the folder, where creating the file needs write and search
    // rights. A bare "notes.txt" has an empty parent, so "." is asked instead.
    if (errno != ENOENT) return errno;
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

int SystemFile::readable(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno;
    if (!S_ISREG(st.st_mode)) return notRegular(st);
    return ::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// Must directly follow the failing call, while errno is still its own; the constant false lets
// callers end a chain with `|| failed()`.
bool SystemFile::failed() {
    error_ = errno;
    return false;
}

SystemFile::SystemFile(std::unique_ptr<Native> native) : native_(std::move(native)) {}

SystemFile::~SystemFile() { close(); }

std::int64_t SystemFile::read(char* buffer, std::size_t size) {
    for (;;) {
        ssize_t n = ::read(native_->fd, buffer, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed();
        return n;
    }
}

void SystemFile::lock() {
    while (::flock(native_->fd, LOCK_EX) != 0 && errno == EINTR) {}
}

void SystemFile::unlock() { ::flock(native_->fd, LOCK_UN); }

bool SystemFile::size(std::int64_t& bytes) {
    struct stat st {};
    if (::fstat(native_->fd, &st) != 0) return failed();
    bytes = st.st_size;
    return true;
}

// pread leaves the file position alone, so it does not disturb read; an offset at or past the end
// gives 0 bytes, hence false.
bool SystemFile::byteAt(std::int64_t offset, char& c) { return ::pread(native_->fd, &c, 1, offset) == 1; }

// May write fewer bytes than asked and returns that count; O_APPEND puts each write at the file's
// current end.
std::int64_t SystemFile::appendSome(const char* bytes, std::size_t size) {
    for (;;) {
        ssize_t n = ::write(native_->fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed();
        return n;
    }
}

// A file system that cannot sync (EINVAL) has nothing more to write.
bool SystemFile::flush() { return ::fsync(native_->fd) == 0 || errno == EINVAL || failed(); }

bool SystemFile::cutBack(std::int64_t size) { return ::ftruncate(native_->fd, size) == 0; }

bool SystemFile::close() {
    if (!native_ || native_->fd < 0) return true;
    bool ok = ::close(native_->fd) == 0 || failed();
    // Cleared even when ::close failed, so that the destructor's call cannot close a number since
    // given to another file.
    native_->fd = -1;
    return ok;
}

}  // namespace tvk::platform

#include "platform/dos_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tvk::platform {

namespace {
constexpr std::size_t ChunkSize = 65536;

int notRegular(const struct stat& st) { return S_ISDIR(st.st_mode) ? EISDIR : FileNotRegular; }

// Opens without blocking (a FIFO would wait for its other end) and keeps only regular files.
// -1 with errno, or FileNotRegular, in `error`.
int openRegular(const std::filesystem::path& path, int flags, int& error) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat st {};
    bool statted = ::fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        error = statted ? notRegular(st) : errno;
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
}  // namespace

std::unique_ptr<DosFile> DosFile::open(const std::filesystem::path& path, Mode mode, bool failWrites, int* error) {
    int why = 0;
    int fd = openRegular(path, mode == Mode::Append ? (O_RDWR | O_APPEND | O_CREAT) : O_RDONLY, why);
    // reading is only for the last byte (see append); a file we may only write still takes a record
    if (fd < 0 && mode == Mode::Append && why == EACCES) fd = openRegular(path, O_WRONLY | O_APPEND | O_CREAT, why);
    if (fd < 0) {
        if (error) *error = why;
        return nullptr;
    }
    auto f = std::make_unique<DosFile>();
    f->mode_ = mode;
    f->failWrites_ = failWrites;
    f->fd_ = fd;
    return f;
}

// The checks open itself makes, asked of the file system: access() with the effective ids.
int DosFile::appendable(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return notRegular(st);
        return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
    }
    if (errno != ENOENT) return errno;
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

DosFile::~DosFile() {
    if (!closed_) close();
}

// Reads the next chunk. A read error ends the reading too, but is remembered as one.
bool DosFile::refill() {
    data_.clear();
    pos_ = 0;
    while (!atEnd_) {
        data_.resize(ChunkSize);
        ssize_t n = ::read(fd_, data_.data(), ChunkSize);
        if (n < 0 && errno == EINTR) continue;
        data_.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        if (n < 0) failed_ = true;
        if (n <= 0) atEnd_ = true;
        return n > 0;
    }
    return false;
}

bool DosFile::next(char& c) {
    for (;;) {
        if (pos_ >= data_.size() && !refill()) return false;
        c = data_[pos_++];
        if (mode_ == Mode::ReadBinary) return true;
        if (c == '\x1A') {  // the DOS end-of-file mark: nothing after it is read
            atEnd_ = true;
            data_.clear();
            pos_ = 0;
            return false;
        }
        if (c != '\r') return true;
    }
}

bool DosFile::gets(char* buffer, int size) {
    if (mode_ == Mode::Append || closed_ || size < 2) return false;
    int n = 0;
    char c;
    while (n < size - 1 && next(c)) {
        buffer[n++] = c;
        if (c == '\n') break;
    }
    if (n == 0) return false;
    buffer[n] = '\0';
    return true;
}

int DosFile::getc() {
    char c;
    if (mode_ == Mode::Append || closed_ || !next(c)) return -1;
    return static_cast<unsigned char>(c);
}

std::size_t DosFile::read(char* buffer, std::size_t size) {
    if (mode_ == Mode::Append || closed_) return 0;
    std::size_t n = 0;
    if (mode_ == Mode::ReadBinary) {  // whole spans: the history reader takes a million lines this way
        while (n < size && (pos_ < data_.size() || refill())) {
            std::size_t span = std::min(size - n, data_.size() - pos_);
            std::memcpy(buffer + n, data_.data() + pos_, span);
            pos_ += span;
            n += span;
        }
        return n;
    }
    while (n < size && next(buffer[n])) ++n;
    return n;
}

void DosFile::write(std::string_view text) {
    if (mode_ != Mode::Append || closed_) return;
    for (char c : text) {
        if (c == '\n') data_.push_back('\r');
        data_.push_back(c);
    }
}

// One append of everything written, under the lock; on any failure the file is cut back.
bool DosFile::append() {
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {}
    struct stat st {};
    bool ok = ::fstat(fd_, &st) == 0;
    if (!ok) error_ = errno;
    off_t before = st.st_size;
    // Joined to a last line that lacks its end, the record would be read as part of that line.
    // An end-of-file mark ends the line before it as well.
    char last = '\n';
    if (ok && before > 0 && ::pread(fd_, &last, 1, before - 1) == 1 && last != '\n' && last != '\x1A')
        data_.insert(0, "\r\n");
    std::size_t done = 0;
    // a simulated full disk takes half the record, so that the cut-back is what is tested
    std::size_t room = failWrites_ ? data_.size() / 2 : data_.size();
    while (ok && done < data_.size()) {
        if (done >= room) {
            error_ = ENOSPC;
            ok = false;
            break;
        }
        ssize_t n = ::write(fd_, data_.data() + done, room - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = n < 0 ? errno : ENOSPC;  // a write that takes nothing: no room
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd_) != 0 && errno != EINVAL) {
        error_ = errno;
        ok = false;
    }
    if (!ok && done > 0 && ::ftruncate(fd_, before) != 0) {
        // nothing more can be done; the lock at least kept other writers off the torn tail
    }
    ::flock(fd_, LOCK_UN);
    return ok;
}

bool DosFile::close() {
    if (closed_) return true;
    closed_ = true;
    bool ok = mode_ != Mode::Append || data_.empty() || append();
    if (::close(fd_) != 0 && mode_ == Mode::Append && ok) {
        error_ = errno;
        ok = false;
    }
    fd_ = -1;
    data_.clear();
    return ok;
}

std::filesystem::path DosFiles::resolve(std::string_view name) const {
    std::filesystem::path p{std::string(name)};
    return p.is_absolute() ? p : base_ / p;
}

std::unique_ptr<DosFile> DosFiles::open(std::string_view name, DosFile::Mode mode, int* error) const {
    return DosFile::open(resolve(name), mode, writeFault_, error);
}

}  // namespace tvk::platform

#include "platform/dos_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tvk::platform {

std::unique_ptr<DosFile> DosFile::open(const std::filesystem::path& path, Mode mode, bool failWrites) {
    auto f = std::make_unique<DosFile>();
    f->mode_ = mode;
    f->failWrites_ = failWrites;
    if (mode == Mode::Read) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return nullptr;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return nullptr;
        }
        std::string raw;
        char chunk[65536];
        for (;;) {
            ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ::close(fd);
                return nullptr;
            }
            if (n == 0) break;
            raw.append(chunk, static_cast<std::size_t>(n));
        }
        ::close(fd);
        f->data_.reserve(raw.size());
        for (char c : raw) {
            if (c == '\x1A') break;
            if (c != '\r') f->data_.push_back(c);
        }
        return f;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    f->fd_ = fd;
    return f;
}

DosFile::~DosFile() {
    if (!closed_) close();
}

bool DosFile::gets(char* buffer, int size) {
    if (mode_ != Mode::Read || size < 2 || pos_ >= data_.size()) return false;
    int n = 0;
    while (n < size - 1 && pos_ < data_.size()) {
        char c = data_[pos_++];
        buffer[n++] = c;
        if (c == '\n') break;
    }
    buffer[n] = '\0';
    return true;
}

void DosFile::write(std::string_view text) {
    if (mode_ != Mode::Append) return;
    for (char c : text) {
        if (c == '\n') data_.push_back('\r');
        data_.push_back(c);
    }
}

bool DosFile::close() {
    if (closed_) return true;
    closed_ = true;
    if (mode_ == Mode::Read) return true;
    bool ok = true;
    if (!data_.empty()) {
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {}
        struct stat st {};
        ok = ::fstat(fd_, &st) == 0;
        off_t before = st.st_size;
        std::size_t done = 0;
        while (ok && done < data_.size()) {
            if (failWrites_) {
                errno = ENOSPC;
                ok = false;
                break;
            }
            ssize_t n = ::write(fd_, data_.data() + done, data_.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = false;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        if (ok) ok = ::fsync(fd_) == 0 || errno == EINVAL;
        if (!ok && ::ftruncate(fd_, before) != 0) {
            // nothing more can be done; the lock still keeps others from the torn tail
        }
        ::flock(fd_, LOCK_UN);
    }
    if (::close(fd_) != 0) ok = false;
    fd_ = -1;
    return ok;
}

std::filesystem::path DosFiles::resolve(std::string_view name) const {
    std::filesystem::path p{std::string(name)};
    return p.is_absolute() ? p : base_ / p;
}

std::unique_ptr<DosFile> DosFiles::open(std::string_view name, DosFile::Mode mode) const {
    return DosFile::open(resolve(name), mode, writeFault_);
}

}  // namespace tvk::platform

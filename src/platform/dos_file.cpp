#include "platform/dos_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/path_text.h"
#include "platform/unfilled_room.h"

namespace tvk::platform {

namespace {
constexpr std::size_t ChunkSize = 65536;
}  // namespace

std::unique_ptr<DosFile> DosFile::open(const std::filesystem::path& path, Mode mode, bool failWrites, int* error) {
    int why = 0;
    auto file = SystemFile::open(path, mode == Mode::Append, why);
    if (!file) {
        if (error) *error = why;
        return nullptr;
    }
    auto f = std::make_unique<DosFile>();
    f->mode_ = mode;
    f->failWrites_ = failWrites;
    f->file_ = std::move(file);
    return f;
}

int DosFile::appendable(const std::filesystem::path& path) { return SystemFile::appendable(path); }

DosFile::~DosFile() {
    if (!closed_) close();
}

// Reads the next chunk. A read error ends the reading too, but is remembered as one.
bool DosFile::refill() {
    data_.clear();
    pos_ = 0;
    if (atEnd_) return false;
    auto room = unfilledRoom(ChunkSize);  // most files are a few kilobytes of it
    std::int64_t n = file_->read(room.get(), ChunkSize);
    if (n > 0) data_.assign(room.get(), static_cast<std::size_t>(n));
    if (n < 0) failed_ = true;
    if (n <= 0) atEnd_ = true;
    return n > 0;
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
    file_->lock();
    std::int64_t before = 0;
    bool ok = file_->size(before);
    if (!ok) error_ = file_->error();
    // Joined to a last line that lacks its end, the record would be read as part of that line.
    // An end-of-file mark ends the line before it as well.
    char last = '\n';
    if (ok && before > 0 && file_->byteAt(before - 1, last) && last != '\n' && last != '\x1A') data_.insert(0, "\r\n");
    std::size_t done = 0;
    // a simulated full disk takes half the record, so that the cut-back is what is tested
    std::size_t room = failWrites_ ? data_.size() / 2 : data_.size();
    while (ok && done < data_.size()) {
        if (done >= room) {
            error_ = ENOSPC;
            ok = false;
            break;
        }
        std::int64_t n = file_->appendSome(data_.data() + done, room - done);
        if (n <= 0) {
            error_ = n < 0 ? file_->error() : ENOSPC;  // a write that takes nothing: no room
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (ok && !file_->flush()) {
        error_ = file_->error();
        ok = false;
    }
    if (!ok && done > 0 && !file_->cutBack(before)) {
        // nothing more can be done; the lock at least kept other writers off the torn tail
    }
    file_->unlock();
    return ok;
}

namespace {
std::uint64_t appendsClosed_ = 0;
}  // namespace

std::uint64_t DosFile::appendsClosed() { return appendsClosed_; }

bool DosFile::close() {
    if (closed_) return true;
    closed_ = true;
    if (mode_ == Mode::Append) ++appendsClosed_;
    bool ok = mode_ != Mode::Append || data_.empty() || append();
    if (!file_->close() && mode_ == Mode::Append && ok) {
        error_ = file_->error();
        ok = false;
    }
    data_.clear();
    return ok;
}

std::filesystem::path DosFiles::resolve(std::string_view name) const {
    std::filesystem::path p = pathFromText(name);
    return p.is_absolute() ? p : base_ / p;
}

std::unique_ptr<DosFile> DosFiles::open(std::string_view name, DosFile::Mode mode, int* error) const {
    return DosFile::open(resolve(name), mode, writeFault_, error);
}

}  // namespace tvk::platform

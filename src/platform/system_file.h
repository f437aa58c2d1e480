#pragma once
// The operating system's file under a DosFile: a POSIX descriptor or a Win32 handle, with
// the few calls the DOS file rules are built from.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace tvk::platform {

// Why a file operation failed, as errno has it (on Windows too); beside errno's own values, one
// for a name that is there but is no regular file (a device, a pipe), which these files never open.
constexpr int FileNotRegular = -1;
// Windows's own: another program holds the file open and shares it with no writer (or no
// reader), as a spreadsheet program does; and the file's read-only attribute.
constexpr int FileInUse = -2;
constexpr int FileReadOnly = -3;

class SystemFile {
public:
    // A regular file only (a directory, a device or a pipe is refused), opened without
    // blocking on it. Append: created when missing, readable where it may be, shared with
    // readers and other appenders. nullptr, with why in `error`, when it cannot be opened.
    static std::unique_ptr<SystemFile> open(const std::filesystem::path& path, bool append, int& error);
    // 0 when an append could be made (see DosFile::appendable), else why.
    static int appendable(const std::filesystem::path& path);
    // 0 when open could read the file, else why.
    static int readable(const std::filesystem::path& path);
    ~SystemFile();
    SystemFile(const SystemFile&) = delete;
    SystemFile& operator=(const SystemFile&) = delete;

    // Up to `size` bytes from the reading position: 0 at the end, -1 on a failure.
    std::int64_t read(char* buffer, std::size_t size);
    // The lock that keeps other appenders off while one appends; it never blocks readers.
    void lock();
    void unlock();
    bool size(std::int64_t& bytes);
    bool byteAt(std::int64_t offset, char& c);  // false when it cannot be read
    std::int64_t appendSome(const char* bytes, std::size_t size);  // at the end; -1 on a failure
    bool flush();  // on the disk
    bool cutBack(std::int64_t size);
    bool close();
    int error() const { return error_; }  // why the last call that failed did

    struct Native;
    explicit SystemFile(std::unique_ptr<Native> native);

private:
    bool failed();  // notes why the call failed; false

    std::unique_ptr<Native> native_;
    int error_ = 0;
};

}  // namespace tvk::platform

#pragma once
// Files as the DOS C runtime keeps them. Text-mode reading drops CR and stops at 0x1A;
// binary reading delivers every byte. Appending writes LF as CR LF; what is written between open and close goes to the
// file as one append under an advisory lock, and a failed write cuts the file back, so no partial line is ever left;
// nor is a record joined to a last line that lacks its end.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos_name.h"
#include "platform/system_file.h"

namespace tvk::platform {

class DosFile {
public:
    enum class Mode { Read, ReadBinary, Append };
    ~DosFile();
    DosFile(const DosFile&) = delete;
    DosFile& operator=(const DosFile&) = delete;

    // Opens a regular file; nullptr when it cannot be opened (a directory or a device cannot),
    // with why in `error`. failWrites makes the append fail part-way, as a full disk would.
    static std::unique_ptr<DosFile> open(const std::filesystem::path& path, Mode mode, bool failWrites = false,
                                         int* error = nullptr);
    // 0 when an append could be made: the file is a regular one we may write, or it is missing
    // and its folder takes a new file. Else why. Nothing is created or changed.
    static int appendable(const std::filesystem::path& path);

    // fgets: up to size - 1 bytes, through the first newline; false at the end of the file.
    bool gets(char* buffer, int size);
    int getc();  // fgetc: the next byte 0..255, or -1 at the end
    std::size_t read(char* buffer, std::size_t size);  // fread of bytes
    // ferror: a read failed. The reads above then report the end, which it is not.
    bool failed() const { return failed_; }
    void write(std::string_view text);  // text mode: "\n" becomes CR LF on disk
    bool close();  // false when the buffered append could not be written
    int error() const { return error_; }  // why close failed
    // How many appends were closed in this process, made or failed: a host that copies the
    // appended files elsewhere (the page's storage) looks at them only when this has moved.
    static std::uint64_t appendsClosed();

    DosFile() = default;  // use open()

private:
    bool refill();
    bool next(char& c);  // the next byte by the mode's rules
    bool append();

    Mode mode_ = Mode::Read;
    std::string data_;  // Read: the bytes read ahead; Append: what waits to be written
    std::size_t pos_ = 0;
    bool atEnd_ = false;  // Read: the end of the file or its 0x1A has been reached
    std::unique_ptr<SystemFile> file_;
    bool failWrites_ = false;
    bool failed_ = false;
    bool closed_ = false;
    int error_ = 0;
};

class DosFiles {
public:
    void setBaseDirectory(std::filesystem::path dir) { base_ = std::move(dir); }
    std::filesystem::path resolve(std::string_view name) const;
    std::unique_ptr<DosFile> open(std::string_view name, DosFile::Mode mode, int* error = nullptr) const;
    int appendable(std::string_view name) const { return DosFile::appendable(resolve(name)); }
    DosName find(std::string_view typed, std::string_view extension = {}) const {
        return findDosName(base_, typed, extension);
    }
    void setWriteFault(bool on) { writeFault_ = on; }  // tests: every append fails

private:
    std::filesystem::path base_ = ".";
    bool writeFault_ = false;
};

}  // namespace tvk::platform

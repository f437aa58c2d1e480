#include <windows.h>

#include <cerrno>
#include <string>

#include "platform/path_text.h"
#include "platform/system_file.h"

namespace tvk::platform {

struct SystemFile::Native {
    HANDLE handle = INVALID_HANDLE_VALUE;
};

namespace {
// Windows locks are mandatory: a lock on the records would stop another tvk reading the
// history. The appenders take a byte far past any history instead, as a mutex of their own.
constexpr DWORD LockOffsetHigh = 0x40000000;

OVERLAPPED at(std::int64_t offset) {
    OVERLAPPED ov{};
    ov.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    ov.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    return ov;
}

// The system's reason as errno has it, which the callers name to the user.
int errnoFor(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED: return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return FileInUse;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    default: return EIO;
    }
}

// A folder is refused as POSIX refuses it, and a file marked read-only by its mark: CreateFileW
// says only "access denied" of either.
int whyRefused(const std::wstring& name, DWORD access) {
    DWORD error = GetLastError();
    DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return EISDIR;
    if (error == ERROR_ACCESS_DENIED && (access & GENERIC_WRITE) && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY))
        return FileReadOnly;
    return errnoFor(error);
}

HANDLE openRegular(const std::filesystem::path& path, DWORD access, DWORD disposition, int& error) {
    std::wstring name = systemPath(path);
    // FILE_SHARE_DELETE as well: a reader or appender never stops a file being replaced
    HANDLE h = CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = whyRefused(name, access);
        return h;
    }
    // NUL, CON, COM1 and pipes open too, as character devices or pipes
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        error = FileNotRegular;
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

// Whether a file open with `access` would be, as open opens it: 0 or why not.
int opens(const std::filesystem::path& path, DWORD access) {
    int error = 0;
    HANDLE h = openRegular(path, access, OPEN_EXISTING, error);
    if (h == INVALID_HANDLE_VALUE) return error;
    CloseHandle(h);
    return 0;
}

// Only a file made there and gone again tells of a write-protected disk, a read-only share or
// a folder whose rights let no file be made: the rights alone say nothing of the first two.
int fileCanBeMade(const std::filesystem::path& folder) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::wstring probe = L"~tvk" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                             std::to_wstring(GetTickCount64() + static_cast<ULONGLONG>(attempt)) + L".tmp";
        HANDLE h = CreateFileW(systemPath(folder / probe).c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return 0;
        }
        if (DWORD error = GetLastError(); error != ERROR_FILE_EXISTS) return errnoFor(error);
    }
    return 0;  // names taken all along: it was not refused
}
}  // namespace

std::unique_ptr<SystemFile> SystemFile::open(const std::filesystem::path& path, bool append, int& error) {
    HANDLE h = append ? openRegular(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, error)
                      : openRegular(path, GENERIC_READ, OPEN_EXISTING, error);
    // reading is only for the last byte; a file we may only write still takes a record
    if (h == INVALID_HANDLE_VALUE && append && error == EACCES)
        h = openRegular(path, GENERIC_WRITE, OPEN_ALWAYS, error);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    auto native = std::make_unique<Native>();
    native->handle = h;
    return std::make_unique<SystemFile>(std::move(native));
}

int SystemFile::appendable(const std::filesystem::path& path) {
    DWORD attributes = GetFileAttributesW(systemPath(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EISDIR;
        if (attributes & FILE_ATTRIBUTE_DEVICE) return FileNotRegular;
        if (attributes & FILE_ATTRIBUTE_READONLY) return FileReadOnly;
        // as the append opens it, so that another program's hold shows now and not at the end
        return opens(path, GENERIC_WRITE);
    }
    DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) return errnoFor(error);
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    DWORD folderAttributes = GetFileAttributesW(systemPath(folder).c_str());
    if (folderAttributes == INVALID_FILE_ATTRIBUTES) return errnoFor(GetLastError());
    if (!(folderAttributes & FILE_ATTRIBUTE_DIRECTORY)) return ENOENT;
    return fileCanBeMade(folder);
}

int SystemFile::readable(const std::filesystem::path& path) {
    DWORD attributes = GetFileAttributesW(systemPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return errnoFor(GetLastError());
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EISDIR;
    return opens(path, GENERIC_READ);
}

bool SystemFile::failed() {
    error_ = errnoFor(GetLastError());
    return false;
}

SystemFile::SystemFile(std::unique_ptr<Native> native) : native_(std::move(native)) {}

SystemFile::~SystemFile() { close(); }

std::int64_t SystemFile::read(char* buffer, std::size_t size) {
    DWORD n = 0;
    DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    if (!ReadFile(native_->handle, buffer, want, &n, nullptr)) {
        if (GetLastError() == ERROR_HANDLE_EOF) return 0;
        failed();
        return -1;
    }
    return n;
}

void SystemFile::lock() {
    OVERLAPPED ov = at(0);
    ov.OffsetHigh = LockOffsetHigh;
    LockFileEx(native_->handle, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &ov);
}

void SystemFile::unlock() {
    OVERLAPPED ov = at(0);
    ov.OffsetHigh = LockOffsetHigh;
    UnlockFileEx(native_->handle, 0, 1, 0, &ov);
}

bool SystemFile::size(std::int64_t& bytes) {
    LARGE_INTEGER n{};
    if (!GetFileSizeEx(native_->handle, &n)) return failed();
    bytes = n.QuadPart;
    return true;
}

bool SystemFile::byteAt(std::int64_t offset, char& c) {
    OVERLAPPED ov = at(offset);
    DWORD n = 0;
    return ReadFile(native_->handle, &c, 1, &n, &ov) && n == 1;
}

std::int64_t SystemFile::appendSome(const char* bytes, std::size_t size) {
    OVERLAPPED ov = at(0);
    ov.Offset = ov.OffsetHigh = 0xFFFFFFFF;  // at the end of the file, whatever its length now
    DWORD n = 0;
    DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    if (!WriteFile(native_->handle, bytes, want, &n, &ov)) return failed() ? 0 : -1;
    return n;
}

bool SystemFile::flush() { return FlushFileBuffers(native_->handle) != 0 || failed(); }

bool SystemFile::cutBack(std::int64_t size) {
    FILE_END_OF_FILE_INFO info{};
    info.EndOfFile.QuadPart = size;
    return SetFileInformationByHandle(native_->handle, FileEndOfFileInfo, &info, sizeof info) != 0;
}

bool SystemFile::close() {
    if (!native_ || native_->handle == INVALID_HANDLE_VALUE) return true;
    bool ok = CloseHandle(native_->handle) != 0 || failed();
    native_->handle = INVALID_HANDLE_VALUE;
    return ok;
}

}  // namespace tvk::platform

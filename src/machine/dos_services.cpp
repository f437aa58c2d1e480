/*
 * Gives the program file, clock and name services in the C runtime's shape, passing each request
 * on to the files or the host of platform::pc(). fileOpen yields an owning handle, the read and
 * print calls work on the DosFile behind it, and fileClose ends it. A failed open or close leaves
 * its code in one shared variable; fileErrno returns that code, and fileReason or fileOpenReason
 * turns it into words for the learner.
 */
#include "machine/dos_services.h"

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "machine/console_output.h"
#include "machine/sjis.h"
#include "platform/pc.h"

namespace tvk::machine {

namespace {
// A fileClose that succeeds leaves the old code here, so the value tells something only right
// after a call that failed.
int lastFileError = 0;  // the C runtime's errno, for the file services
}  // namespace

FileHandle fileOpen(const char* name, const char* mode) {
    std::string_view m = mode ? mode : "r";
    // The leading "a" is tested first, so "ab" appends; "rb" reads binary, and whatever is left, a
    // null mode included, reads as text.
    auto how = m.starts_with('a')      ? DosFile::Mode::Append
               : m.find('b') != m.npos ? DosFile::Mode::ReadBinary
                                       : DosFile::Mode::Read;
    return platform::pc().files().open(name, how, &lastFileError);
}

int fileErrno() { return lastFileError; }

int fileAppendable(const char* name) { return platform::pc().files().appendable(name); }

namespace {
struct ReasonEntry {
    int error;
    FileReason reason;
};

// The first matching entry wins, and N is taken from the table, so entries can be added without
// keeping a count.
template <std::size_t N>
FileReason reasonFor(const ReasonEntry (&reasons)[N], int error, FileReason otherwise) {
    for (const ReasonEntry& e : reasons)
        if (e.error == error) return e.reason;
    return otherwise;
}
}  // namespace

FileReason fileReason(int error) {
    // clang-format off
    static const ReasonEntry reasons[] = {
        {EACCES,                    {"書き込みの許可がない", "permission denied"}},
        {EPERM,                     {"書き込みの許可がない", "permission denied"}},
        {EROFS,                     {"読み出し専用のディスク", "read-only file system"}},
        {EISDIR,                    {"ディレクトリである", "a directory"}},
        {platform::FileNotRegular,  {"普通のファイルでない", "not a regular file"}},
        {platform::FileInUse,       {"ほかのプログラムが使用中", "in use by another program"}},
        {platform::FileReadOnly,    {"読み取り専用のファイル", "a read-only file"}},
        {ENOENT,                    {"ディレクトリがない", "no such directory"}},
        {ENOTDIR,                   {"ディレクトリがない", "no such directory"}},
        {ENOSPC,                    {"ディスクがいっぱい", "no space left on the disk"}},
#ifdef EDQUOT
        {EDQUOT,                    {"ディスクの割り当てを超えた", "disk quota exceeded"}},
#endif
        {EIO,                       {"ディスクの読み書きの失敗", "input/output error"}},
    };
    // clang-format on
    return reasonFor(reasons, error, {"書き込めない", "cannot be written"});
}

// ENOENT has no entry here and would come out as "cannot be opened"; fileNameMissing is the test
// that tells such errors apart.
FileReason fileOpenReason(int error) {
    // clang-format off
    static const ReasonEntry reasons[] = {
        {EACCES,                    {"読み出しの許可がない", "permission denied"}},
        {EPERM,                     {"読み出しの許可がない", "permission denied"}},
        {EISDIR,                    {"ディレクトリである", "a directory"}},
        {platform::FileNotRegular,  {"普通のファイルでない", "not a regular file"}},
        {platform::FileInUse,       {"ほかのプログラムが使用中", "in use by another program"}},
        {EIO,                       {"読み込みエラー", "read error"}},
        {ELOOP,                     {"シンボリックリンクが循環している", "too many symbolic links"}},
        {EMFILE,                    {"開いているファイルが多すぎる", "too many open files"}},
        {ENFILE,                    {"開いているファイルが多すぎる", "too many open files"}},
    };
    // clang-format on
    return reasonFor(reasons, error, {"開けない", "cannot be opened"});
}

bool fileNameMissing(int error) { return error == 0 || error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG; }

char* fileGets(char* buffer, int size, DosFile& file) { return file.gets(buffer, size) ? buffer : nullptr; }

int fileGetc(DosFile& file) { return file.getc(); }

std::size_t fileRead(char* buffer, std::size_t size, DosFile& file) { return file.read(buffer, size); }

bool fileError(const DosFile& file) { return file.failed(); }

std::string screenName(std::string_view name) {
    // Conversion comes first, so the loop sees Shift-JIS bytes. They are compared as unsigned,
    // since a lead byte such as 0x81 in a signed char would be negative and be taken for a control
    // byte.
    std::string shown = toSjisLossy(name, platform::pc().host().nameCodeset());
    // Shift-JIS second bytes are 0x40 and above: a byte below 0x20 here is a control byte
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return shown;
}

platform::DosName findDosName(std::string_view typed, std::string_view extension) {
    return platform::pc().files().find(typed, extension);
}

// The count returned is the length of the formatted text, before any text-mode change and whatever
// the write's outcome; fileClose is where unwritten data is reported.
int filePrintf(DosFile& file, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatText(format, args);
    va_end(args);
    file.write(text);
    return static_cast<int>(text.size());
}

// The handle is empty afterwards whether or not the close succeeded, so a second call returns -1
// and leaves lastFileError alone.
int fileClose(FileHandle& file) {
    if (!file) return -1;
    bool ok = file->close();
    // The error must be fetched before the reset below, which destroys the DosFile holding it.
    if (!ok) lastFileError = file->error();
    file.reset();
    return ok ? 0 : -1;
}

std::int32_t calendarTime() { return static_cast<std::int32_t>(platform::pc().host().calendarNow()); }

std::tm localTimeOf(std::int32_t t) { return platform::pc().host().localTime(static_cast<std::time_t>(t)); }

}  // namespace tvk::machine

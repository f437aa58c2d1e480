#pragma once
// DOS file and clock services in the C runtime's shape.
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos_file.h"
#include "platform/printf_format.h"

namespace tvk::machine {

using DosFile = platform::DosFile;
using FileHandle = std::unique_ptr<DosFile>;

FileHandle fileOpen(const char* name, const char* mode);  // "r" or "a" text mode, "rb" binary
char* fileGets(char* buffer, int size, DosFile& file);  // nullptr at the end
int fileGetc(DosFile& file);  // -1 at the end
std::size_t fileRead(char* buffer, std::size_t size, DosFile& file);
bool fileError(const DosFile& file);  // a read failed

// The file a name typed as DOS takes it stands for (see platform::findDosName): the exact
// name where it exists, else the one name that differs from it only in case.
platform::DosName findDosName(std::string_view typed, std::string_view extension = {});
// A file name as the system spells it, for the screen: in Shift-JIS, with every character
// that has no Shift-JIS form, and every control byte, shown as "?".
std::string screenName(std::string_view name);
int filePrintf(DosFile& file, const char* format, ...) TVK_PRINTF_FORMAT(2, 3);
int fileClose(FileHandle& file);  // 0, or -1 when the data could not be written
// Why the last fileOpen or fileClose that failed did (errno's values; platform::FileNotRegular).
int fileErrno();
// 0 when the file could be opened with "a": it is a regular file that may be written, or it
// is missing and its folder takes new files. Else why. Nothing is created or changed.
int fileAppendable(const char* name);

// A file error told to the learner: Japanese (UTF-8, for sjis()) and English.
struct FileReason {
    const char* japanese;
    const char* english;
};
FileReason fileReason(int error);
// Why a file could not be opened to be read, told as fileReason tells a failed write.
FileReason fileOpenReason(int error);
// The error says the name leads nowhere (a misspelt name or folder), not that the file found
// there cannot be used; 0, an error not told, counts as such too.
bool fileNameMissing(int error);

std::int32_t calendarTime();  // seconds, one-second resolution
std::tm localTimeOf(std::int32_t t);  // month 0..11

}  // namespace tvk::machine

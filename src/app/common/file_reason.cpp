/*
 * Turns the error number from a trial of the named file into a short reason in Japanese and
 * English, falling back to the system's own wording for errors without a phrase here.
 */
#include "app/common/file_reason.h"

#include <cerrno>
#include <cstring>

#include "platform/path_text.h"
#include "platform/system_file.h"

namespace tvk::app {

std::string whyUnreadable(const std::string& name) {
    switch (int error = platform::SystemFile::readable(platform::pathFromText(name))) {
    // Callers come here after their own read failed, so a trial that finds no error must still
    // yield a reason.
    case 0: return "ファイルを読めない (the file cannot be read)";
    case ENOENT:
    case ENOTDIR: return "ファイルがない (no such file)";
    case EISDIR: return "ディレクトリである (a directory)";
    case platform::FileNotRegular: return "普通のファイルでない (not a regular file)";
    case platform::FileInUse: return "ほかのプログラムが使用中 (in use by another program)";
    case EACCES:
    case EPERM: return "許可がない (permission denied)";
    case ELOOP: return "シンボリックリンクが循環している (too many levels of symbolic links)";
    case ENAMETOOLONG: return "名前が長すぎる (file name too long)";
    default: return std::string("ファイルを読めない (") + std::strerror(error) + ")";
    }
}

}  // namespace tvk::app

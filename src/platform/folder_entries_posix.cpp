/*
 * Lists a folder through error codes, not exceptions; an error while stepping ends the listing
 * with the entries gathered so far.
 */
#include "platform/folder_entries.h"

namespace tvk::platform {

std::vector<FolderEntry> folderEntries(const std::filesystem::path& folder) {
    std::vector<FolderEntry> entries;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Separate from ec, so an entry whose kind cannot be read counts as no folder and the
        // listing goes on.
        std::error_code kind;
        entries.push_back({it->path().filename(), it->is_directory(kind)});
    }
    return entries;
}

bool isFolder(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

}  // namespace tvk::platform

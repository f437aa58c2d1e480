#pragma once
// A folder's entries as the system lists them: on Windows through FindFirstFileW with the
// long-path prefix, since the C runtime's listing comes back empty past MAX_PATH.
#include <filesystem>
#include <vector>

namespace tvk::platform {

struct FolderEntry {
    std::filesystem::path name;  // the entry's own name
    bool folder = false;
};

// Every entry but "." and "..", in the system's order; none where the folder cannot be read.
std::vector<FolderEntry> folderEntries(const std::filesystem::path& folder);
bool isFolder(const std::filesystem::path& path);

}  // namespace tvk::platform

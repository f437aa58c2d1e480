/*
 * Lists folders and tests paths through the wide Win32 calls, passing each path through systemPath
 * first.
 */
#include <windows.h>

#include "platform/folder_entries.h"
#include "platform/path_text.h"

namespace tvk::platform {

std::vector<FolderEntry> folderEntries(const std::filesystem::path& folder) {
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAW entry{};
    std::filesystem::path all = (folder.empty() ? std::filesystem::path(L".") : folder) / L"*";
    HANDLE h = FindFirstFileExW(systemPath(all).c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (h == INVALID_HANDLE_VALUE) return entries;
    do {
        std::wstring_view name = entry.cFileName;
        // In a do-while, continue still runs the condition, so the next entry is fetched.
        if (name == L"." || name == L"..") continue;
        // The path takes its own copy, since the next FindNextFileW overwrites entry.
        entries.push_back({std::filesystem::path(name), (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(h, &entry));
    FindClose(h);
    return entries;
}

bool isFolder(const std::filesystem::path& path) {
    DWORD attributes = GetFileAttributesW(systemPath(path).c_str());
    // The failure value has every bit set, so it would pass the directory test if not ruled out
    // first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace tvk::platform

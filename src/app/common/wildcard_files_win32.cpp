/*
 * Resolves a pattern one path part at a time. The search finds the first part with a wildcard,
 * lists the matching entries of its folder, puts each name in the part's place and calls itself on
 * the result. A path with no wildcard left is kept if it exists. Text is converted from UTF-8 on
 * the way in and back on the way out.
 */
#include <windows.h>

#include <algorithm>
#include <filesystem>

#include "app/common/wildcard_files.h"
#include "platform/path_text.h"

namespace tvk::app {

namespace {

bool separator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool wild(std::wstring_view part) { return part.find_first_of(L"*?") != std::wstring_view::npos; }

// Compares by code unit with case ignored (the TRUE), so the order does not depend on the user's
// locale.
bool before(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_LESS_THAN;
}

// The entries of a folder that match one part of a pattern: folders only where more follows.
std::vector<std::wstring> entries(const std::wstring& folderAndPart, bool foldersOnly) {
    // The system search takes wildcards in the last part only, so the folder before it must
    // already be free of them. A folder that cannot be listed gives no names, the same as no
    // match.
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry{};
    HANDLE h = FindFirstFileExW(platform::systemPath(folderAndPart).c_str(), FindExInfoBasic, &entry,
                                FindExSearchNameMatch, nullptr, 0);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring name = entry.cFileName;
        // These two match "*" as well, and would lead a pattern such as *\name back into the same
        // folder or its parent.
        if (name == L"." || name == L"..") continue;
        if (foldersOnly && !(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        names.push_back(std::move(name));
    } while (FindNextFileW(h, &entry));
    FindClose(h);
    std::sort(names.begin(), names.end(), before);
    return names;
}

bool exists(const std::wstring& path) {
    return GetFileAttributesW(platform::systemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// For class\*\drilllog.dat the wildcard part runs from 6 to 7. An entry "aki" gives
// class\aki\drilllog.dat, and the next call starts at 9, just past the name, finds no further
// wildcard and checks the file.
void expand(const std::wstring& pattern, std::size_t from, std::vector<std::wstring>& out) {
    // the first part with a wildcard from `from` on
    std::size_t start = from;
    for (;;) {
        std::size_t end = start;
        while (end < pattern.size() && !separator(pattern[end])) ++end;
        if (wild(std::wstring_view(pattern).substr(start, end - start))) {
            std::wstring folder = pattern.substr(0, start);
            std::wstring rest = pattern.substr(end);
            for (const std::wstring& name : entries(pattern.substr(0, end), !rest.empty())) {
                std::wstring path = folder + name + rest;
                expand(path, folder.size() + name.size(), out);
            }
            return;
        }
        if (end == pattern.size()) break;
        start = end + 1;
    }
    // Parts after the last wildcard were never looked up, so a folder without the named file drops
    // out here.
    if (exists(pattern)) out.push_back(pattern);
}

}  // namespace

bool hasWildcard(std::string_view word) { return word.find_first_of("*?") != std::string_view::npos; }

std::vector<std::string> filesMatching(std::string_view pattern) {
    std::vector<std::wstring> found;
    std::wstring wide = platform::pathFromText(pattern).native();
    expand(wide, wide.starts_with(LR"(\\?\)") ? 4 : 0, found);  // that "?" is no wildcard
    std::vector<std::string> names;
    for (const auto& name : found) names.push_back(platform::textFromPath(std::filesystem::path(name)));
    return names;
}

}  // namespace tvk::app

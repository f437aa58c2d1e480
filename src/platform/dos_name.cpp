#include "platform/dos_name.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <system_error>

#include "platform/path_text.h"

namespace tvk::platform {

namespace {
namespace fs = std::filesystem;

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// ASCII letters only: DOS names are ASCII, and a byte of a UTF-8 character is never one.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

#ifdef _WIN32
// Windows names already ignore case, as DOS names did; a drive letter, a UNC name and either
// slash are the system's to read. The file's own part is given as the folder spells it, as
// the POSIX form gives it, so that a DRILLLOG.DAT is named so.
DosName lookUp(const fs::path& base, const std::string& typed) {
    DosName out;
    out.name = typed;
    fs::path p = pathFromText(typed);
    fs::path full = p.is_absolute() ? p : base / p;
    std::error_code ec;
    out.found = fs::exists(full, ec);
    WIN32_FIND_DATAW entry{};
    // found, the name holds no wildcard (Windows names cannot)
    HANDLE h = out.found && p.has_filename() ? FindFirstFileW(full.c_str(), &entry) : INVALID_HANDLE_VALUE;
    if (h != INVALID_HANDLE_VALUE) {
        FindClose(h);
        std::string spelled = textFromPath(fs::path(entry.cFileName));
        std::string typedPart = textFromPath(p.filename());
        if (sameIgnoringCase(spelled, typedPart) && out.name.ends_with(typedPart))
            out.name.replace(out.name.size() - typedPart.size(), typedPart.size(), spelled);
    }
    return out;
}
#else
// An entry of that name, even a dangling link: the exact spelling always wins.
bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

std::vector<std::string> entriesLike(const fs::path& folder, std::string_view part) {
    std::vector<std::string> hits;
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (sameIgnoringCase(entry, part)) hits.push_back(std::move(entry));
    }
    std::sort(hits.begin(), hits.end());
    return hits;
}

DosName lookUp(const fs::path& base, const std::string& typed) {
    DosName out;
    bool absolute = typed.starts_with('/');
    fs::path at = absolute ? fs::path("/") : base;
    bool matching = true;
    std::size_t from = 0;
    for (;;) {
        std::size_t slash = std::min(typed.find('/', from), typed.size());
        std::string part = typed.substr(from, slash - from);
        if (matching && !part.empty() && part != "." && part != ".." && !present(at / part)) {
            std::vector<std::string> hits = entriesLike(at, part);
            if (hits.size() == 1) {
                part = hits.front();
            } else {
                // the rest is kept as typed: nothing below a part not found can be matched
                matching = false;
                if (hits.size() > 1) out.alike = std::move(hits);
            }
        }
        out.name += part;
        if (!part.empty()) at /= part;
        if (slash == typed.size()) break;
        out.name += '/';
        from = slash + 1;
    }
    // the name as spelled, so that "K3T1/" naming a file is no file
    std::error_code ec;
    out.found = matching && fs::exists(absolute ? fs::path(out.name) : base / out.name, ec);
    return out;
}
#endif
}  // namespace

DosName findDosName(const fs::path& base, std::string_view typed, std::string_view extension) {
    std::string name(typed);
    DosName withExtension = lookUp(base, name + std::string(extension));
    if (withExtension.found || extension.empty() || name.size() <= extension.size() ||
        !sameIgnoringCase(std::string_view(name).substr(name.size() - extension.size()), extension))
        return withExtension;
    DosName asTyped = lookUp(base, name);
    if (asTyped.found) return asTyped;
    if (withExtension.alike.empty()) withExtension.alike = std::move(asTyped.alike);
    return withExtension;
}

}  // namespace tvk::platform

#pragma once
// One fuzz case of the DOS name rules: a folder of files whose names differ in case, and a
// name typed for one of them. The input's bytes map onto a small alphabet of letters in both
// cases, digits, ".", "/" and line ends: the first line is the name typed, the others are
// files to create. Shared by the fuzz target and the test that replays its finds.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_name.h"

namespace tvk::test {

namespace fuzz_dos_name_detail {

namespace fs = std::filesystem;

inline bool sameIgnoringCase(std::string_view a, std::string_view b) {
    auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return up(x) == up(y); });
}

inline std::vector<std::string> split(std::string_view s, char by) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == by) {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

inline bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Files to create: every part a plain name, so each lands inside the folder.
inline void create(const fs::path& dir, const std::string& entry) {
    auto parts = split(entry, '/');
    for (const auto& part : parts)
        if (part.empty() || part == "." || part == "..") return;
    fs::path at = dir;
    std::error_code ec;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        at /= parts[i];
        if (present(at) && !fs::is_directory(at, ec)) return;
        fs::create_directory(at, ec);
    }
    at /= parts.back();
    if (!present(at)) std::ofstream(at, std::ios::binary).close();
}

}  // namespace fuzz_dos_name_detail

// Empty when the rules hold, else what broke.
inline std::string runDosNameCase(const std::filesystem::path& dir, std::string_view input) {
    using namespace fuzz_dos_name_detail;
    static constexpr std::string_view Alphabet = "aAbBkKtT1./\n";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);

    std::string text;
    for (char c : input) text += Alphabet[static_cast<unsigned char>(c) % Alphabet.size()];
    auto lines = split(text, '\n');
    for (std::size_t i = 1; i < lines.size() && i <= 16; ++i) create(dir, lines[i]);
    const std::string typed = lines[0];
    const std::string extension = input.size() % 2 ? ".TK" : "";

    platform::DosName found = platform::findDosName(dir, typed, extension);
    const std::string withExtension = typed + extension;
    const bool extensionTyped = !extension.empty() && typed.size() > extension.size() &&
                                sameIgnoringCase(typed.substr(typed.size() - extension.size()), extension);
    if (!sameIgnoringCase(found.name, withExtension) && !(extensionTyped && sameIgnoringCase(found.name, typed)))
        return "the name found is not the name typed in another case: " + found.name;
    if (found.found != present(dir / found.name)) return "found says otherwise than the folder: " + found.name;
    if (present(dir / withExtension) && found.name != withExtension) return "the exact name lost to " + found.name;

    // Part by part: as typed where that exists, else the one entry alike.
    auto typedParts =
        split(found.name == withExtension || sameIgnoringCase(found.name, withExtension) ? withExtension : typed, '/');
    auto foundParts = split(found.name, '/');
    fs::path at = dir;
    for (std::size_t i = 0; i < foundParts.size() && found.found; ++i) {
        const std::string& part = foundParts[i];
        if (part != typedParts[i]) {
            if (present(at / typedParts[i])) return "a part that exists as typed was respelled: " + part;
            int alike = 0;
            for (const auto& entry : fs::directory_iterator(at, ec))
                alike += sameIgnoringCase(entry.path().filename().string(), typedParts[i]) ? 1 : 0;
            if (alike != 1) return "a part was respelled among " + std::to_string(alike) + " alike: " + part;
        }
        if (!part.empty()) at /= part;
    }
    if (!found.alike.empty()) {
        if (found.found) return "names alike reported for a name found";
        if (found.alike.size() < 2) return "one name reported as several alike";
        if (!std::is_sorted(found.alike.begin(), found.alike.end())) return "the names alike are not sorted";
        for (const auto& name : found.alike)
            if (!sameIgnoringCase(name, found.alike.front())) return "names reported alike that are not: " + name;
    }
    return "";
}

}  // namespace tvk::test

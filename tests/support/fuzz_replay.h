#pragma once
// The inputs a fuzz target once failed on, kept under fuzz/regressions/<target>/ and
// replayed here so that every build checks them, with or without libFuzzer.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tvk::test {

struct FuzzInput {
    std::string name;
    std::string bytes;
};

inline std::vector<FuzzInput> fuzzRegressions(const std::string& target) {
    std::vector<FuzzInput> out;
    std::filesystem::path dir = std::filesystem::path(TVK_SOURCE_DIR) / "fuzz" / "regressions" / target;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        out.push_back({entry.path().filename().string(),
                       std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return out;
}

}  // namespace tvk::test

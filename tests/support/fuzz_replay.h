#pragma once
// The inputs of a fuzz target: its seeds under fuzz/corpus/ and the inputs it once failed on,
// kept under fuzz/regressions/<target>/, replayed so that every build checks them, with or
// without libFuzzer.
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

namespace fuzz_replay_detail {
inline void readDir(const std::filesystem::path& dir, const std::string& label, std::vector<FuzzInput>& out) {
    std::error_code ec;
    std::vector<FuzzInput> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        found.push_back({label + "/" + entry.path().filename().string(),
                         std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    out.insert(out.end(), found.begin(), found.end());
}
}  // namespace fuzz_replay_detail

// `seeds` names the corpus when the target shares another's (the drill takes the loader's).
inline std::vector<FuzzInput> fuzzInputs(const std::string& target, const std::string& seeds = "") {
    std::filesystem::path fuzz = std::filesystem::path(TVK_SOURCE_DIR) / "fuzz";
    std::vector<FuzzInput> out;
    const std::string corpus = seeds.empty() ? target : seeds;
    fuzz_replay_detail::readDir(fuzz / "corpus" / corpus, "corpus/" + corpus, out);
    fuzz_replay_detail::readDir(fuzz / "regressions" / target, "regressions/" + target, out);
    return out;
}

}  // namespace tvk::test

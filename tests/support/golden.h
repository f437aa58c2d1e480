/*
 * Compares a test's text byte for byte with a stored file or, in update mode, overwrites that file
 * and returns without comparing.
 */
#pragma once
// Golden files: expected text kept under tests/golden. TVK_UPDATE_GOLDEN=1 rewrites them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tvk::test {

inline void expectGolden(const std::string& name, const std::string& actual) {
    std::filesystem::path path = std::filesystem::path(TVK_GOLDEN_DIR) / (name + ".txt");
    // Only the first character counts: "10" also updates, "true" does not.
    if (const char* u = std::getenv("TVK_UPDATE_GOLDEN"); u && *u == '1') {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    // A failed ASSERT_TRUE returns from this helper only; the calling test carries on.
    ASSERT_TRUE(in) << "missing golden file " << path << " (run with TVK_UPDATE_GOLDEN=1 to create it)";
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), actual) << "golden file " << path;
}

}  // namespace tvk::test

// Wildcards as a Windows program expands them itself: in names and in folders.
#ifdef _WIN32
#include "app/common/wildcard_files.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/path_text.h"

namespace tvk::app {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// The folders are made with ben before aki, so names given back in order of creation would fail
// the first case.
TEST(WildcardFiles, MatchInNamesAndFoldersInTheOrderOfTheNames) {
    // The process id in the name keeps two runs of the tests at the same time out of each other's
    // folder.
    fs::path top = fs::temp_directory_path() / (L"tvk-wild-" + std::to_wstring(GetCurrentProcessId()));
    for (const char* name : {"class/ben/DRILLLOG.DAT", "class/aki/drilllog.dat", "class/cho/notes.txt",
                             "class/授業/drilllog.dat", "K3T1.TK", "k3t2.tk", "K4T1.TK"}) {
        // A path built straight from a narrow string would be read in the ANSI code page, which
        // could spoil 授業.
        fs::path p = top / platform::pathFromText(name);
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
    fs::create_directories(top / "class" / "empty");
    ASSERT_TRUE(SetCurrentDirectoryW(top.c_str()));
    struct Case {
        const char* pattern;
        Names files;
    };
    // Matching ignores case, yet the names come back as stored on disk and with the pattern's own
    // kind of slash.
    const Case cases[] = {
        {R"(class\*\drilllog.dat)",
         {R"(class\aki\drilllog.dat)", R"(class\ben\drilllog.dat)", R"(class\授業\drilllog.dat)"}},
        {"class/*/drill*", {"class/aki/drilllog.dat", "class/ben/DRILLLOG.DAT", "class/授業/drilllog.dat"}},
        {"K3*.TK", {"K3T1.TK", "k3t2.tk"}},
        {"K?T1.TK", {"K3T1.TK", "K4T1.TK"}},
        {R"(c*\a*)", {R"(class\aki)"}},
        {"*.none", {}},
        {R"(none\*\drilllog.dat)", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(filesMatching(c.pattern), c.files) << c.pattern;
    std::string absolute = platform::textFromPath(top / "K4*");
    EXPECT_EQ(filesMatching(absolute), Names{platform::textFromPath(top / "K4T1.TK")});
    // Windows does not remove a folder that is a process's current directory, so step out first.
    SetCurrentDirectoryW(fs::temp_directory_path().c_str());
    std::error_code ec;
    fs::remove_all(top, ec);
}

}  // namespace
}  // namespace tvk::app
#endif

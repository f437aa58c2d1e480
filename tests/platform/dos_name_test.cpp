#include "platform/dos_name.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/path_text.h"
#include "support/emulated_pc.h"

namespace tvk::platform {
namespace {

struct DosNameTest : ::testing::Test {
    test::TempDir dir;
    void put(const std::string& name) {
        auto path = dir.path / pathFromText(name);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << "x\n";
    }
};

// Japanese folder names pass whole, in the encoding names are held in (UTF-8 on Windows).
TEST_F(DosNameTest, FoldersWithJapaneseNames) {
    put("授業/漢字/K3T1.TK");
    DosName n = findDosName(dir.path, "授業/漢字/k3t1", ".TK");
    EXPECT_TRUE(n.found);
    EXPECT_EQ(n.name, "授業/漢字/K3T1.TK");
    DosFiles files;
    files.setBaseDirectory(dir.path);
    EXPECT_TRUE(files.open(n.name, DosFile::Mode::Read));
}

#ifdef _WIN32
// The system reads either slash, drive letters and the case of every part; the file's own
// part is named as the folder spells it.
TEST_F(DosNameTest, WindowsNames) {
    put("DRILLS/K3T1.TK");
    const std::string absolute = textFromPath(dir.path);
    ASSERT_EQ(absolute[1], ':') << "a drive letter";
    struct Case {
        std::string typed;
        std::string name;
    };
    const Case cases[] = {
        {"drills\\k3t1", "drills\\K3T1.TK"},
        {"drills/K3T1.tk", "drills/K3T1.TK"},
        {absolute + "\\DRILLS\\k3t1", absolute + "\\DRILLS\\K3T1.TK"},
        {absolute + "/drills/K3T1", absolute + "/drills/K3T1.TK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        DosName n = findDosName("C:\\nowhere", c.typed, ".TK");
        if (c.typed.find(':') == std::string::npos) n = findDosName(dir.path, c.typed, ".TK");
        EXPECT_TRUE(n.found);
        EXPECT_EQ(n.name, c.name);
        EXPECT_TRUE(n.alike.empty());
    }
    EXPECT_FALSE(findDosName(dir.path, "drills\\none", ".TK").found);
}
#endif

}  // namespace
}  // namespace tvk::platform

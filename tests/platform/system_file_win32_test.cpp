// The history's file and folder as Windows refuses them: another program's hold, the
// read-only mark, paths past MAX_PATH.
#ifdef _WIN32
#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/path_text.h"
#include "platform/system_file.h"

namespace tvk::platform {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own making under the temporary directory, with helpers to create
// a file there and to keep one open. Handles in held_ belong to the fixture until they are closed
// and taken off the list.
class WindowsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        folder_ = fs::temp_directory_path() / (L"tvk-files-" + std::to_wstring(GetCurrentProcessId()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // The handles go first, because a file held without delete sharing cannot be removed. The
        // read-only mark is lifted next for the same reason.
        for (HANDLE h : held_) CloseHandle(h);
        std::error_code ec;
        for (auto& entry : fs::recursive_directory_iterator(folder_, ec))
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove_all(folder_, ec);
    }
    fs::path file(const wchar_t* name, const char* bytes = "") {
        fs::path p = folder_ / name;
        // Replaces a file of the same name, and closes it again so that hold can open it
        // afterwards.
        HANDLE h = CreateFileW(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD n = 0;
        WriteFile(h, bytes, static_cast<DWORD>(std::strlen(bytes)), &n, nullptr);
        CloseHandle(h);
        return p;
    }
    // Opened as another program would hold it, sharing only `share`.
    void hold(const fs::path& p, DWORD share) {
        // The hold itself has read and write access, so Windows admits a second opener only if
        // that one shares both, whatever `share` allows.
        HANDLE h = CreateFileW(p.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING, 0, nullptr);
        // A failure here leaves only this helper; the calling test runs on.
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        held_.push_back(h);
    }

    fs::path folder_;
    std::vector<HANDLE> held_;
};

TEST_F(WindowsFiles, AHoldOfAnotherProgramIsTheFileInUse) {
    struct Case {
        DWORD share;
        int appendable, readable;
    };
    // nothing shared (share mode 0); readers only, as a spreadsheet program shares its file
    for (Case c : {Case{0, FileInUse, FileInUse}, Case{FILE_SHARE_READ, FileInUse, 0}}) {
        fs::path p = file(L"drilllog.dat", "record\r\n");
        hold(p, c.share);
        EXPECT_EQ(SystemFile::appendable(p), c.appendable) << c.share;
        EXPECT_EQ(SystemFile::readable(p), c.readable) << c.share;
        int error = 0;
        EXPECT_EQ(SystemFile::open(p, true, error), nullptr);
        EXPECT_EQ(error, FileInUse);
        // The next round creates the same file again, which the open handle would refuse. Emptying
        // the list keeps TearDown from closing the handles twice.
        for (HANDLE h : held_) CloseHandle(h);
        held_.clear();
    }
}

TEST_F(WindowsFiles, TheReadOnlyMarkRefusesTheAppendOnly) {
    fs::path p = file(L"drilllog.dat", "record\r\n");
    ASSERT_TRUE(SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(SystemFile::appendable(p), FileReadOnly);
    EXPECT_EQ(SystemFile::readable(p), 0);
}

TEST_F(WindowsFiles, AFolderIsAskedWhetherAFileCanBeMadeAndKeepsNone) {
    // The file does not exist yet, so 0 means it could be created; a missing parent folder gives
    // ENOENT instead.
    EXPECT_EQ(SystemFile::appendable(folder_ / L"drilllog.dat"), 0);
    EXPECT_TRUE(fs::is_empty(folder_)) << "the file made to ask is gone again";
    EXPECT_EQ(SystemFile::appendable(folder_ / L"none" / L"drilllog.dat"), ENOENT);
    EXPECT_EQ(SystemFile::appendable(folder_), EISDIR);
    EXPECT_EQ(SystemFile::readable(folder_), EISDIR);
    EXPECT_EQ(SystemFile::readable(folder_ / L"none.TK"), ENOENT);
}

TEST_F(WindowsFiles, PathsPastMaxPathAreTakenWhole) {
    std::vector<std::wstring> folders{folder_.native()};
    // Windows's usual limit is 260 characters, so 400 is well past it. Each level is made
    // separately, since CreateDirectoryW creates only the last folder of a path.
    while (folders.back().size() < 400) {
        folders.push_back(folders.back() + L"\\\u6f22\u5b57-folder-" + std::to_wstring(folders.size()));  // 漢字
        ASSERT_TRUE(CreateDirectoryW(systemPath(folders.back()).c_str(), nullptr));
    }
    const std::wstring& deep = folders.back();
    fs::path history = fs::path(deep) / L"drilllog.dat";
    // This prefix makes Windows take the path as written, without the MAX_PATH limit.
    EXPECT_EQ(systemPath(history).substr(0, 4), LR"(\\?\)");
    EXPECT_EQ(systemPath(folder_ / L"x"), (folder_ / L"x").native()) << "a short path stays as it is";
    EXPECT_EQ(SystemFile::appendable(history), 0);
    int error = 0;
    auto f = SystemFile::open(history, true, error);
    ASSERT_NE(f, nullptr) << error;
    // Six letters plus CR and LF make the 8 bytes.
    EXPECT_EQ(f->appendSome("record\r\n", 8), 8);
    EXPECT_TRUE(f->close());
    EXPECT_EQ(SystemFile::readable(history), 0);
    EXPECT_EQ(SystemFile::appendable(history), 0);
    // std::filesystem cannot reach so far down: taken away here
    EXPECT_TRUE(DeleteFileW(systemPath(history).c_str()));
    // Goes from the deepest folder up, because RemoveDirectoryW takes only empty ones. The first
    // entry is folder_ itself, left for TearDown.
    while (folders.size() > 1) {
        EXPECT_TRUE(RemoveDirectoryW(systemPath(folders.back()).c_str()));
        folders.pop_back();
    }
}

}  // namespace
}  // namespace tvk::platform
#endif

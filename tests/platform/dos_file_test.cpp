/*
 * Checks how DosFiles opens files by name and how a DosFile reads and appends with DOS text rules,
 * against real files in a temporary folder. Text reading drops carriage returns and stops at a
 * Ctrl-Z byte, while binary reading delivers the bytes as they are. Appending gathers text in
 * memory and writes it on close, under a lock shared with other writers, and a failed append must
 * leave the old contents in place. The tests prepare and inspect files through plain binary
 * streams, so the code being tested never judges its own output.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <thread>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos_file.h"
#include "support/emulated_pc.h"

namespace tvk::platform {
namespace {

// Relative names given to files resolve inside dir, the same folder that put() and bytesOf() use,
// so both sides mean the same file.
struct DosFileFixture : ::testing::Test {
    test::TempDir dir;
    DosFiles files;
    DosFileFixture() { files.setBaseDirectory(dir.path); }

    void put(const std::string& name, const std::string& bytes) {
        // Binary mode keeps the given line ends on every platform. An existing file is replaced,
        // and the temporary stream closes at the end of the statement, so the bytes are on disk
        // before the next step.
        std::ofstream(dir.path / name, std::ios::binary) << bytes;
    }
    // Returns "" for a missing file as well as for an empty one, so a comparison with "" does not
    // prove that the file exists.
    std::string bytesOf(const std::string& name) {
        std::ifstream in(dir.path / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Every piece fgets hands back with a buffer of this size.
    std::vector<std::string> readAll(const std::string& name, int size = 256) {
        auto f = files.open(name, DosFile::Mode::Read);
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and the null check below returns an empty list.
        EXPECT_TRUE(f);
        std::vector<std::string> out;
        if (!f) return out;
        // Filled with '#', so bytes that gets() failed to set would show up in the piece. Pieces
        // are copied up to their first NUL.
        std::vector<char> buf(static_cast<std::size_t>(size), '#');
        while (f->gets(buf.data(), size)) out.emplace_back(buf.data());
        return out;
    }
};

using Lines = std::vector<std::string>;

struct ReadCase {
    const char* name;
    std::string bytes;
    // The pieces expected with a 256-byte buffer, each with its "\n" if the file had one before
    // the end or the Ctrl-Z mark.
    Lines lines;
};

class Reading : public DosFileFixture, public ::testing::WithParamInterface<ReadCase> {};

// Carriage returns vanish wherever they stand: "a\rb\r\r\n\rc\n" reads as "ab\n" and "c\n". Text
// before a Ctrl-Z on the same line is still delivered, as "tw" is, but a mark at the start of a
// line yields no empty piece.
TEST_P(Reading, TextModeLines) {
    put("f.txt", GetParam().bytes);
    EXPECT_EQ(readAll("f.txt"), GetParam().lines);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    DosFile, Reading,
    ::testing::Values(ReadCase{"CrLfBecomesLf", "one\r\ntwo\r\n", {"one\n", "two\n"}},
                      ReadCase{"LastLineWithoutNewline", "one\r\ntwo", {"one\n", "two"}},
                      ReadCase{"EveryCrIsDropped", "a\rb\r\r\n\rc\n", {"ab\n", "c\n"}},
                      ReadCase{"StopsAtControlZ", "one\r\ntw\x1Ao\r\nthree\r\n", {"one\n", "tw"}},
                      ReadCase{"ControlZAtTheStart", "\x1A" "one\n", {}},
                      ReadCase{"ControlZAfterANewline", "one\r\n\x1A", {"one\n"}},
                      ReadCase{"EmptyFile", "", {}},
                      ReadCase{"EmptyLines", "\r\n\n", {"\n", "\n"}},
                      ReadCase{"ShiftJisBytesKept", "\x83\x5F\x82\xA0\r\n", {"\x83\x5F\x82\xA0\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DosFileFixture, BinaryReadingDeliversEveryByte) {
    // The explicit length carries the NUL byte into the string, where a plain literal would stop.
    // With the 0xff added, the file holds 12 bytes.
    const std::string bytes = std::string("one\r\n\x1a two\0\r", 11) + "\xff";
    put("f.bin", bytes);
    auto f = files.open("f.bin", DosFile::Mode::ReadBinary);
    ASSERT_TRUE(f);
    std::string got;
    // getc() returns an int so that byte 0xff arrives as 255 and cannot be taken for the negative
    // value that ends the loop.
    for (int c; (c = f->getc()) >= 0;) got += static_cast<char>(c);
    EXPECT_EQ(got, bytes);
    // Reaching the end is not a failure; failed() is for read errors alone.
    EXPECT_FALSE(f->failed());

    // A fresh handle starts again at the first byte, which the sized reads below rely on.
    f = files.open("f.bin", DosFile::Mode::ReadBinary);
    char buf[64];
    EXPECT_EQ(f->read(buf, 5), 5u);
    EXPECT_EQ(std::string(buf, 5), "one\r\n");
    // Asks for 64 bytes and gets the 7 that remain of 12, so a short count marks the end of the
    // file.
    EXPECT_EQ(f->read(buf, sizeof buf), bytes.size() - 5);
    f = files.open("f.bin", DosFile::Mode::Read);
    EXPECT_EQ(f->read(buf, sizeof buf), 4u);  // text mode: "one\n", and the mark ends it
}
// clang-format on

#ifndef _WIN32  // Linux only: /proc
TEST_F(DosFileFixture, AReadErrorIsNotTheEnd) {
    // memory at address 0 is never mapped: every read of it fails
    std::filesystem::create_symlink("/proc/self/mem", dir.path / "mem.TK");
    auto f = files.open("mem.TK", DosFile::Mode::Read);
    if (!f) GTEST_SKIP() << "/proc/self/mem does not open here";
    char buf[16];
    // gets() returns false both at the end and on an error, and failed() is what tells them apart.
    // The empty file below shows the other side: no data, yet no failure.
    EXPECT_FALSE(f->gets(buf, sizeof buf));
    EXPECT_TRUE(f->failed());
    put("f.txt", "");
    EXPECT_FALSE(files.open("f.txt", DosFile::Mode::Read)->failed());
}
#endif

// With a buffer of 256 a piece holds at most 255 bytes, the last place being kept for the
// terminator.
TEST_F(DosFileFixture, LongLinesComeInPiecesOfSizeMinusOne) {
    std::string line255(255, 'a');
    std::string line256(256, 'b');
    // The carriage return takes no room in the buffer: 254 c, CR and LF are 256 bytes on disk but
    // 255 after translation, so that line fits in one piece.
    put("f.txt", line255 + "\r\n" + std::string(254, 'c') + "\r\n" + line256 + "\r\n");
    // 255 characters fill the buffer; the newline is the next piece, as with fgets
    EXPECT_EQ(readAll("f.txt"), (Lines{line255, "\n", std::string(254, 'c') + "\n", line256.substr(0, 255), "b\n"}));
}

TEST_F(DosFileFixture, SmallBuffers) {
    put("f.txt", "abc\r\n");
    EXPECT_EQ(readAll("f.txt", 2), (Lines{"a", "b", "c", "\n"}));
    EXPECT_EQ(readAll("f.txt", 1), Lines{});  // no room for a character: nothing is read
}

// 3000 lines of 42 bytes make 126,000 bytes. The letter changes from line to line, so a line lost,
// doubled or cut where two chunks meet shows up in the comparison.
TEST_F(DosFileFixture, ReadsAcrossTheReadAheadChunks) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += std::string(40, static_cast<char>('a' + i % 26)) + "\r\n";
    put("big.txt", text);
    Lines lines = readAll("big.txt");
    // Must stop the test on a mismatch, since the loop below indexes up to 2999.
    ASSERT_EQ(lines.size(), 3000u);
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(lines[i], std::string(40, static_cast<char>('a' + i % 26)) + "\n") << i;
}

TEST_F(DosFileFixture, WhatCannotBeOpened) {
    EXPECT_EQ(files.open("missing.txt", DosFile::Mode::Read), nullptr);
    std::filesystem::create_directory(dir.path / "sub");
    EXPECT_EQ(files.open("sub", DosFile::Mode::Read), nullptr);
    EXPECT_EQ(files.open("sub", DosFile::Mode::Append), nullptr);
    EXPECT_EQ(files.open("", DosFile::Mode::Read), nullptr);
#ifdef _WIN32
    for (const char* device : {"NUL", "CON", "nul.TK"}) {
        EXPECT_EQ(files.open(device, DosFile::Mode::Read), nullptr) << device;
        EXPECT_EQ(files.open(device, DosFile::Mode::Append), nullptr) << device;
    }
#else
    // Opening a FIFO for reading normally blocks until a writer comes, so the kind of file has to
    // be found out without such a wait.
    ASSERT_EQ(::mkfifo((dir.path / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(files.open("fifo", DosFile::Mode::Read), nullptr);  // and does not hang
    EXPECT_EQ(files.open("fifo", DosFile::Mode::Append), nullptr);
    EXPECT_EQ(files.open("/dev/null", DosFile::Mode::Append), nullptr);
#endif
    // Append creates a missing file but not a missing folder.
    EXPECT_EQ(files.open("missing/drilllog.dat", DosFile::Mode::Append), nullptr);
}

// Asked before a run, appendable() gives the reason the append itself would fail with, and
// leaves the name as it was.
TEST_F(DosFileFixture, WhyAnAppendWouldFailIsKnownBeforehand) {
    struct Case {
        const char* name;
        const char* file;
        // Prepares the folder for the case. It is a plain function pointer, so the lambdas capture
        // nothing and receive the folder as an argument.
        void (*make)(const std::filesystem::path& dir);
        // The expected error code, where 0 means that the append can go ahead.
        int error;
        bool asRootToo;  // root may write where the mode bits say no
    };
    const Case cases[] = {
        {"a new file", "new.dat", [](const std::filesystem::path&) {}, 0, true},
        {"a file", "log.dat", [](const std::filesystem::path& d) { std::ofstream(d / "log.dat") << "old\r\n"; }, 0,
         true},
        {"a directory", "sub", [](const std::filesystem::path& d) { std::filesystem::create_directory(d / "sub"); },
         EISDIR, true},
#ifndef _WIN32  // Linux only: FIFOs and devices by name
        {"a FIFO", "fifo", [](const std::filesystem::path& d) { ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0); },
         FileNotRegular, true},
        {"a device", "null",
         [](const std::filesystem::path& d) { std::filesystem::create_symlink("/dev/null", d / "null"); },
         FileNotRegular, true},
#endif
        {"no such folder", "missing/log.dat", [](const std::filesystem::path&) {}, ENOENT, true},
        {"a read-only file", "ro.dat",
         [](const std::filesystem::path& d) {
             // The contents go in first, because the file cannot be written once its permissions
             // are reduced to reading.
             std::ofstream(d / "ro.dat") << "old\r\n";
             std::filesystem::permissions(d / "ro.dat", std::filesystem::perms::owner_read);
         },
         EACCES, false},
        {"a new file in a read-only folder", "ro/new.dat",
         [](const std::filesystem::path& d) {
             std::filesystem::create_directory(d / "ro");
             // Without the execute bit even looking up a name in the folder would fail. With it,
             // only the creation of the new file is refused.
             std::filesystem::permissions(d / "ro",
                                          std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
         },
         EACCES, false},
    };
    // The cases share one folder, so each uses a name of its own and none sees what an earlier one
    // left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
#ifdef _WIN32
        if (!c.asRootToo) continue;  // wine runs as root here, and Windows folders take files whatever their bits
#else
        if (!c.asRootToo && ::geteuid() == 0) continue;  // the end-to-end tests mount a read-only folder
#endif
        c.make(dir.path);
        auto path = dir.path / c.file;
        // symlink_status() does not follow links, so the device case is compared as a link, and a
        // name that does not exist gives not_found. That is how a file created by the mere
        // question would be noticed.
        auto before = std::filesystem::symlink_status(path).type();
        std::string bytes = std::filesystem::is_regular_file(path) ? bytesOf(c.file) : "";
        EXPECT_EQ(files.appendable(c.file), c.error);
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), before) << "created or changed";
        if (std::filesystem::is_regular_file(path)) {
            EXPECT_EQ(bytesOf(c.file), bytes);
        }
        int error = 0;
        // Runs after the checks above, because a successful append open may create the file that
        // appendable() must not.
        auto f = files.open(c.file, DosFile::Mode::Append, &error);
        EXPECT_EQ(f != nullptr, c.error == 0);
        EXPECT_EQ(error, c.error) << "the append fails as foretold";
    }
}

// Two writes make one line: the text is joined as given, and only the "\n" is turned into CR LF.
TEST_F(DosFileFixture, AppendWritesLfAsCrLfAtTheEnd) {
    put("log.dat", "old line\r\n");
    auto f = files.open("log.dat", DosFile::Mode::Append);
    ASSERT_TRUE(f);
    f->write("part one, ");
    f->write("part two\n");
    EXPECT_EQ(bytesOf("log.dat"), "old line\r\n");  // nothing reaches the file before close
    EXPECT_TRUE(f->close());
    EXPECT_EQ(bytesOf("log.dat"), "old line\r\npart one, part two\r\n");
}

TEST_F(DosFileFixture, AppendCreatesTheFile) {
    auto f = files.open("new.dat", DosFile::Mode::Append);
    ASSERT_TRUE(f);
    f->write("a\nb\n");
    f.reset();  // closing on destruction writes too
    EXPECT_EQ(bytesOf("new.dat"), "a\r\nb\r\n");
}

// Only "old" ends without a line end or a mark, so there CR LF goes in before the new text. An
// empty file gets nothing in front.
TEST_F(DosFileFixture, AppendStartsANewLineOnlyWhereTheLastOneLacksItsEnd) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "new\r\n"},
        {"old\r\n", "old\r\nnew\r\n"},
        {"old", "old\r\nnew\r\n"},
        // an end-of-file mark ends the line before it
        {"old\r\n\x1a", "old\r\n\x1anew\r\n"},
        {"old\x1a", "old\x1anew\r\n"},
    };
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(before);
        put("log.dat", before);
        auto f = files.open("log.dat", DosFile::Mode::Append);
        f->write("new\n");
        EXPECT_TRUE(f->close());
        EXPECT_EQ(bytesOf("log.dat"), after);
    }
}

TEST_F(DosFileFixture, AppendWaitsForTheLockHeldByAnotherWriter) {
    put("log.dat", "old\r\n");
    int error = 0;
    auto other = SystemFile::open(dir.path / "log.dat", true, error);
    ASSERT_TRUE(other);
    other->lock();
    auto f = files.open("log.dat", DosFile::Mode::Append);
    // Opening and writing run on this thread while the lock is held, so neither may wait for it;
    // close() is the step that does.
    f->write("new\n");
    bool ok = false;
    std::thread closer([&] { ok = f->close(); });
    // Gives the thread time to reach the lock. If close() ignored the lock, the new line would be
    // in the file by the check below.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(bytesOf("log.dat"), "old\r\n");
    // Must come before join(), or both threads would wait for ever. ok is read only after the
    // join, when the other thread has finished with it.
    other->unlock();
    closer.join();
    EXPECT_TRUE(ok);
    EXPECT_EQ(bytesOf("log.dat"), "old\r\nnew\r\n");
}

// Another tvk showing the history while this one adds its run.
TEST_F(DosFileFixture, AppendWhileAnotherReads) {
    put("log.dat", "old\r\n");
    auto reader = files.open("log.dat", DosFile::Mode::Read);
    ASSERT_TRUE(reader);
    auto f = files.open("log.dat", DosFile::Mode::Append);
    ASSERT_TRUE(f);
    f->write("new\n");
    EXPECT_TRUE(f->close());
    // the appenders' lock keeps no reader out (Windows locks are mandatory)
    int error = 0;
    auto appender = SystemFile::open(dir.path / "log.dat", true, error);
    ASSERT_TRUE(appender);
    appender->lock();
    char buf[16];
    ASSERT_TRUE(reader->gets(buf, sizeof buf));
    EXPECT_STREQ(buf, "old\n");
    appender->unlock();
    EXPECT_EQ(bytesOf("log.dat"), "old\r\nnew\r\n");
}

// The write fault makes close() fail with ENOSPC, as a full disk would. The file must then hold
// exactly its old bytes, with no part of the new line.
TEST_F(DosFileFixture, FailedAppendLeavesTheFileAsItWas) {
    const std::string before = "10 1 9 0,10 1 9 5,005003003000003 label\r\n";
    put("log.dat", before);
    files.setWriteFault(true);
    auto f = files.open("log.dat", DosFile::Mode::Append);
    ASSERT_TRUE(f);
    f->write(" 1 5 8 3, 1 5 8 4,060003003000003 another label\n");
    EXPECT_FALSE(f->close());
    EXPECT_EQ(f->error(), ENOSPC);
    EXPECT_EQ(bytesOf("log.dat"), before);
    EXPECT_TRUE(f->close());  // a second close has nothing left to do

    // The text of the failed append is gone for good: the next one adds just its own line after
    // the old contents.
    files.setWriteFault(false);
    f = files.open("log.dat", DosFile::Mode::Append);
    f->write("next\n");
    EXPECT_TRUE(f->close());
    EXPECT_EQ(bytesOf("log.dat"), before + "next\r\n");
}

// A write to a file opened for reading is ignored without making close() fail, and a file opened
// for appending yields no lines.
TEST_F(DosFileFixture, ModesDoNotMix) {
    put("f.txt", "line\n");
    auto r = files.open("f.txt", DosFile::Mode::Read);
    r->write("ignored\n");
    EXPECT_TRUE(r->close());
    EXPECT_EQ(bytesOf("f.txt"), "line\n");
    auto a = files.open("f.txt", DosFile::Mode::Append);
    char buf[16];
    EXPECT_FALSE(a->gets(buf, sizeof buf));
}

TEST_F(DosFileFixture, AbsoluteNamesIgnoreTheBaseDirectory) {
    put("abs.txt", "x\n");
    DosFiles elsewhere;
    // This base does not exist, so the relative name fails although the file is in dir, and the
    // absolute one can open only if the base is left out.
    elsewhere.setBaseDirectory("/nonexistent");
    EXPECT_TRUE(elsewhere.open((dir.path / "abs.txt").string(), DosFile::Mode::Read));
    EXPECT_FALSE(elsewhere.open("abs.txt", DosFile::Mode::Read));
}

}  // namespace
}  // namespace tvk::platform

/*
 * Checks the calendar and the file calls of the DOS layer on an emulated machine. Time moves only
 * as the test waits for frames or as the host script pauses, so the expected seconds are exact.
 * File tests work in a temporary directory and compare the raw bytes on disk with what the calls
 * return.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "machine/dos_services.h"
#include "machine/kit.h"
#include "machine/machine_mode.h"
#include "support/emulated_pc.h"

namespace tvk::machine {
namespace {

TEST(Clock, CalendarFollowsVirtualTimeInWholeSeconds) {
    test::EmulatedPc e{PcAtBit};
    std::tm start{};
    start.tm_year = 2026 - 1900;
    start.tm_mon = 0;
    start.tm_mday = 5;
    start.tm_hour = 8;
    start.tm_min = 3;
    start.tm_sec = 58;
    e.host.calendarStart(timegm(&start));
    std::int32_t t0 = calendarTime();
    // The clock starts at 08:03:58. The 60th frame makes it :59, and 60 more carry it into the
    // next minute, 08:04:00.
    for (int i = 0; i < 59; ++i) at::waitFrame();
    EXPECT_EQ(calendarTime(), t0);  // 59 frames are still within the second
    at::waitFrame();
    EXPECT_EQ(calendarTime(), t0 + 1);
    for (int i = 0; i < 60; ++i) at::waitFrame();
    std::tm now = localTimeOf(calendarTime());
    EXPECT_EQ(now.tm_mon, 0);  // January is 0
    EXPECT_EQ(now.tm_mday, 5);
    EXPECT_EQ(now.tm_hour, 8);
    EXPECT_EQ(now.tm_min, 4);
    EXPECT_EQ(now.tm_sec, 0);
}

TEST(Clock, PausesInTheScriptMoveTheCalendar) {
    test::EmulatedPc e{Pc98Bit};
    std::int32_t t0 = calendarTime();
    // The pause is spent inside readKey, which lets 90 seconds go by before the 'x' arrives.
    e.host.pauseSeconds(90).key('x');
    readKey();
    EXPECT_EQ(calendarTime(), t0 + 90);
    std::tm tm = localTimeOf(t0);
    EXPECT_EQ(tm.tm_mon, 2);  // the host's default start: 3 March 2026, 09:07
    EXPECT_EQ(tm.tm_mday, 3);
    EXPECT_EQ(tm.tm_hour, 9);
    EXPECT_EQ(tm.tm_min, 7);
}

struct Files : ::testing::Test {
    test::EmulatedPc e{PcAtBit};
    test::TempDir dir;
    Files() { e.pc->files().setBaseDirectory(dir.path); }
    std::string bytesOf(const char* name) {
        // Binary mode keeps the carriage returns visible to the comparison.
        std::ifstream in(dir.path / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(Files, AppendThenReadBack) {
    FileHandle f = fileOpen("drilllog.dat", "a");
    ASSERT_TRUE(f);
    // Four fields of two columns and a comma make 9.
    EXPECT_EQ(filePrintf(*f, "%2d%2d%2d%2d,", 1, 5, 8, 3), 9);
    filePrintf(*f, "%03d%03d %s", 5, 3, "label\n");
    EXPECT_EQ(fileClose(f), 0);
    // Closing also empties the handle, so it can't be used again by mistake.
    EXPECT_FALSE(f);
    EXPECT_EQ(bytesOf("drilllog.dat"), " 1 5 8 3,005003 label\r\n");

    FileHandle r = fileOpen("drilllog.dat", "r");
    ASSERT_TRUE(r);
    char buf[256];
    ASSERT_EQ(fileGets(buf, sizeof buf, *r), buf);
    // The CR LF on disk comes back as a single newline.
    EXPECT_STREQ(buf, " 1 5 8 3,005003 label\n");
    EXPECT_EQ(fileGets(buf, sizeof buf, *r), nullptr);
    EXPECT_EQ(fileClose(r), 0);
}

TEST_F(Files, FailuresReportedAsTheRuntimeDoes) {
    EXPECT_FALSE(fileOpen("missing.dat", "r"));
    FileHandle none;
    EXPECT_EQ(fileClose(none), -1);

    std::ofstream(dir.path / "drilllog.dat", std::ios::binary) << "old\r\n";
    e.pc->files().setWriteFault(true);
    FileHandle f = fileOpen("drilllog.dat", "a");
    // The write fault doesn't stop the open. It is reported by fileClose, and the old record is
    // left whole.
    ASSERT_TRUE(f);
    filePrintf(*f, "%s\n", "a record that does not fit");
    EXPECT_EQ(fileClose(f), -1);
    EXPECT_EQ(bytesOf("drilllog.dat"), "old\r\n");
}

}  // namespace
}  // namespace tvk::machine

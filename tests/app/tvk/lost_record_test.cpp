// What tvk prints on standard error for a record it could not write.
#include "app/tvk/lost_record.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "machine/sjis.h"

namespace tvk::app {
namespace {

// The message comes in Japanese and in English, and the record follows on a line of its own,
// unchanged, so that it can still be copied into the history.
TEST(LostRecord, NamesTheFileAndWhyThenGivesTheLine) {
    // The record is held in Shift-JIS, as the history file would have it, and must come out as
    // UTF-8. The last field is the errno value the reason is worded from.
    engine::LostRecord lost{machine::utf8ToSjis(" 3 3 9 7, 3 3 918,654020025004020 漢字 1\n").value(), "drilllog.dat",
                            EROFS};
    EXPECT_EQ(lostRecordText(lost),
              "tvk: drilllog.dat に記録を書き込めませんでした（読み出し専用のディスク）。この回の記録です:\n"
              "tvk: the record of this run could not be written to drilllog.dat (read-only file system); here it is:\n"
              " 3 3 9 7, 3 3 918,654020025004020 漢字 1\n");
}

TEST(LostRecord, NothingLostNothingSaidAndNoControlBytesPass) {
    EXPECT_EQ(lostRecordText({}), "");
    // Both texts carry a control byte, the record an ESC and the file name a BEL, since each is
    // printed. The record's ESC becomes '?', while its closing line feed stays.
    engine::LostRecord lost{" 3 3 9 7, 3 3 918,654020025004020 a\x1b[2Jb\n", "drill\x07log.dat", ENOSPC};
    std::string text = lostRecordText(lost);
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
    EXPECT_EQ(text.find('\x07'), std::string::npos) << text;
    EXPECT_NE(text.find("(no space left on the disk)"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("a?[2Jb\n")) << text;
}

// An empty fault gives no text, so a caller can print the result without asking first. The name is
// shown with its directory as given, its control bytes turned into '?'.
TEST(ProblemFileFault, OneLineWithTheNameAndWhy) {
    EXPECT_EQ(problemFileFaultText({}), "");
    EXPECT_EQ(problemFileFaultText({"K3T1.TK", EACCES}), "tvk: K3T1.TK: permission denied\n");
    EXPECT_EQ(problemFileFaultText({"drills/K3T1.TK", EIO}), "tvk: drills/K3T1.TK: read error\n");
    EXPECT_EQ(problemFileFaultText({"K\x1b[2J.TK", EISDIR}), "tvk: K?[2J.TK: a directory\n");
}

}  // namespace
}  // namespace tvk::app

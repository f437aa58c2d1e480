// What tvk prints on standard error for a record it could not write.
#include "app/tvk/lost_record.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "machine/sjis.h"

namespace tvk::app {
namespace {

TEST(LostRecord, NamesTheFileAndWhyThenGivesTheLine) {
    // The record is held in Shift-JIS, as the drill would write it, while the expected text is
    // UTF-8, so the label has to be converted on the way out. The error number supplies the reason
    // in both languages.
    engine::LostRecord lost{machine::utf8ToSjis(" 3 3 9 7, 3 3 918,654020025004020 漢字 1\n").value(), "drilllog.dat",
                            EROFS};
    EXPECT_EQ(lostRecordText(lost),
              "tvk: drilllog.dat に記録を書き込めませんでした（読み出し専用のディスク）。この回の記録です:\n"
              "tvk: the record of this run could not be written to drilllog.dat (read-only file system); here it is:\n"
              " 3 3 9 7, 3 3 918,654020025004020 漢字 1\n");
}

TEST(LostRecord, NothingLostNothingSaidAndNoControlBytesPass) {
    EXPECT_EQ(lostRecordText({}), "");
    // One control byte sits in the record and another in the file name, so both parts must be
    // cleaned.
    engine::LostRecord lost{" 3 3 9 7, 3 3 918,654020025004020 a\x1b[2Jb\n", "drill\x07log.dat", ENOSPC};
    std::string text = lostRecordText(lost);
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
    EXPECT_EQ(text.find('\x07'), std::string::npos) << text;
    EXPECT_NE(text.find("(no space left on the disk)"), std::string::npos) << text;
    // ESC turns into "?" and the rest of its sequence stays as plain characters; the closing line
    // feed is kept.
    EXPECT_TRUE(text.ends_with("a?[2Jb\n")) << text;
}

// Not tried because its run's record was lost, or tried and failed: either way the line follows.
TEST(LostRecord, TheQuestionLineSaysWhyItWasNotWritten) {
    EXPECT_EQ(lostQuestionsText({}), "");
    const std::string line = " 3 3 9 7, 3 3 918,002 1/2/3 2//1 L\n";
    // An error number of 0 means the write was not tried, so the reason given is the run's own
    // lost record. With ENOSPC below, the system's reason takes its place.
    EXPECT_EQ(lostQuestionsText({line, "drillq.dat", 0}),
              "tvk: drillq.dat に問題ごとの記録を書き込めませんでした（この回の記録が書けなかったため）。その行です:\n"
              "tvk: the questions of this run were not written to drillq.dat (its run's record was not written); "
              "here they are:\n" +
                  line);
    EXPECT_NE(lostQuestionsText({line, "drillq.dat", ENOSPC}).find("(no space left on the disk)"), std::string::npos);
}

TEST(ProblemFileFault, OneLineWithTheNameAndWhy) {
    // No fault gives empty text, so a caller can print the result without testing it first.
    EXPECT_EQ(problemFileFaultText({}), "");
    EXPECT_EQ(problemFileFaultText({"K3T1.TK", EACCES}), "tvk: K3T1.TK: permission denied\n");
    EXPECT_EQ(problemFileFaultText({"drills/K3T1.TK", EIO}), "tvk: drills/K3T1.TK: read error\n");
    // The name is shown with its folder as given, but a control byte in it is replaced here too.
    EXPECT_EQ(problemFileFaultText({"K\x1b[2J.TK", EISDIR}), "tvk: K?[2J.TK: a directory\n");
}

}  // namespace
}  // namespace tvk::app

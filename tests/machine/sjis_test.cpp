/*
 * Checks the conversion of UTF-8 text to Shift JIS, both for message literals and for text that
 * may fail.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "machine/sjis.h"

namespace tvk::machine {
namespace {

TEST(Sjis, MessagesConvertToShiftJis) {
    EXPECT_STREQ(sjis("正解: 削除"), "\x90\xB3\x89\xF0: \x8D\xED\x8F\x9C");
    EXPECT_STREQ(sjis("ﾔﾙｿﾞ!"), "\xD4\xD9\xBF\xDE!");  // half-width katakana: one byte each
    EXPECT_STREQ(sjis("！　□■"), "\x81\x49\x81\x40\x81\xA0\x81\xA1");
    EXPECT_STREQ(sjis(""), "");
}

TEST(Sjis, EachLiteralIsConvertedOnceAndKept) {
    const char* a = sjis("入力！");
    // Compares addresses, not text: the second call returns the stored result.
    EXPECT_EQ(sjis("入力！"), a);
}

TEST(Sjis, WhatHasNoShiftJisForm) {
    // A start value that no failure below gives, so each offset is known to be written.
    std::size_t at = 99;
    EXPECT_FALSE(utf8ToSjis("ab\xF0\x9F\x98\x80", &at));  // an emoji
    EXPECT_EQ(at, 2u);
    EXPECT_FALSE(utf8ToSjis("a\xFF", &at));  // not UTF-8
    EXPECT_EQ(at, 1u);
    EXPECT_THROW(sjis("\xF0\x9F\x98\x80"), std::logic_error);
    EXPECT_EQ(utf8ToSjis(std::string(5000, 'x')).value(), std::string(5000, 'x'));
}

}  // namespace
}  // namespace tvk::machine

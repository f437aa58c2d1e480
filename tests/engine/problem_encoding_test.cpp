#include "engine/problem_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/problem_lines.h"
#include "text/text_conversion.h"

namespace tvk::engine {
namespace {

using text::Encoding;

std::string convert(const std::string& utf8, Encoding to) {
    text::Converted c = text::convertText(utf8, Encoding::Utf8, to);
    EXPECT_TRUE(c.ok) << utf8;
    return c.text;
}

std::string drillWith(const std::string& line) { return "T\nL\n" + line + " ____\n#a#b\n1\n"; }

std::string nameOf(TextEncoding e) { return e == TextEncoding::None ? "none" : encodingName(e); }

struct Decoded {
    EncodingGuess found;
    LoadFault fault;
    std::string sjis;
};

Decoded decode(const std::string& bytes) {
    Decoded d;
    decodeProblemText(bytes, d.sjis, d.found, d.fault);
    return d;
}

// Each file the guess once misread without a word, and what it reads now: the drill's text
// stored in Shift-JIS, or the refusal of a character that Shift-JIS lacks.
TEST(EncodingGuess, ReadsEachFileThatWasMisread) {
    struct Case {
        const char* name;
        std::string line;  // the bytes of the file's third line
        TextEncoding reads;
        std::string stored;  // UTF-8; empty: refused for a character Shift-JIS lacks
        TextEncoding alternative = TextEncoding::None;  // what tvk-check names beside it
    };
    const auto euc = [](const std::string& utf8) { return convert(utf8, Encoding::EucJpMs); };
    const auto sjis = [](const std::string& utf8) { return convert(utf8, Encoding::Cp932); };
    const Case cases[] = {
        // UTF-8 signs in ASCII drills, whose bytes Shift-JIS reads as half-width katakana
        {"20°C", "It is 20°C", TextEncoding::Utf8, "It is 20°C"},
        {"±5", "±5", TextEncoding::Utf8, "±5"},
        {"§3", "See §3", TextEncoding::Utf8, "See §3"},
        {"a×b", "a×b", TextEncoding::Utf8, "a×b"},
        {"¶ before a digit", "¶ 2", TextEncoding::Utf8, "¶ 2"},
        {"÷ between spaces", "6 ÷ 3", TextEncoding::Utf8, "6 ÷ 3"},
        {"¥100", "¥100", TextEncoding::Utf8, "¥100"},  // 0x5C, the yen sign of a Japanese DOS screen
        // ... and those Shift-JIS has no form for: refused, not loaded as katakana
        {"a·b", "a·b", TextEncoding::Utf8, ""},
        {"© 2024", "© 2024", TextEncoding::Utf8, ""},
        {"5µm", "5µm", TextEncoding::Utf8, ""},
        // Shift-JIS half-width katakana whose pairs are EUC-JP kanji and kana (鏡凝ざ清泥鏡凝):
        // words either way to a reader who knows no kanji, so tvk-check names the other; marks
        // and small kana in their places make the katakana the likelier
        {"ｶﾀｶﾅ､ｶﾀｶﾅ･ｶﾀｶﾅ", sjis("ｶﾀｶﾅ､ｶﾀｶﾅ･ｶﾀｶﾅ"), TextEncoding::ShiftJis, "ｶﾀｶﾅ､ｶﾀｶﾅ･ｶﾀｶﾅ", TextEncoding::EucJp},
        {"ｼｪﾙﾊﾞｯﾌｧ､ｼｸﾞﾅﾙ", sjis("ｼｪﾙﾊﾞｯﾌｧ､ｼｸﾞﾅﾙ"), TextEncoding::ShiftJis, "ｼｪﾙﾊﾞｯﾌｧ､ｼｸﾞﾅﾙ"},
        {"ﾃﾞｰﾀ ﾌｧｲﾙ", sjis("ﾃﾞｰﾀ ﾌｧｲﾙ"), TextEncoding::ShiftJis, "ﾃﾞｰﾀ ﾌｧｲﾙ"},
        // EUC-JP whose only Japanese is half-width katakana, or a few kanji
        {"EUC-JP ｶﾀｶﾅ", euc("ｶﾀｶﾅ"), TextEncoding::EucJp, "ｶﾀｶﾅ"},
        {"EUC-JP ﾃｽﾄ ﾃﾞｰﾀ", euc("ﾃｽﾄ ﾃﾞｰﾀ"), TextEncoding::EucJp, "ﾃｽﾄ ﾃﾞｰﾀ"},
        {"EUC-JP 漢字検定", euc("漢字検定"), TextEncoding::EucJp, "漢字検定"},
        {"EUC-JP 第3回", euc("第3回"), TextEncoding::EucJp, "第3回"},
        // in Shift-JIS a user-defined character among half-width katakana: no drill has one
        {"EUC-JP 全部消", euc("全部消"), TextEncoding::EucJp, "全部消"},
        // two common kanji that are also a run of four half-width katakana a word could make (ﾉﾕﾂｰ)
        {"EUC-JP 付属", euc("付属"), TextEncoding::EucJp, "付属"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d = decode(drillWith(c.line));
        EXPECT_EQ(nameOf(d.found.encoding), nameOf(c.reads));
        EXPECT_EQ(nameOf(d.found.alternative), nameOf(c.alternative));
        if (c.stored.empty()) {
            EXPECT_EQ(d.fault.kind, LoadFaultKind::NoShiftJis);
            EXPECT_EQ(d.fault.lineNumber, 3);
        } else {
            EXPECT_FALSE(d.fault) << loadFaultMessage(d.fault);
            EXPECT_EQ(d.sjis, sjis(drillWith(c.stored)));
        }
    }
}

// Titles that read two ways, which the guess once misread without a word: EUC-JP kanji alone
// whose bytes are half-width katakana in Shift-JIS too, and half-width katakana words with ﾂｧ,
// ﾋﾟｨ and the like. Made from Japanese text the weights were not counted from (the manual
// pages), beside the loanwords of the message catalogs they were.
TEST(EncodingGuess, ReadsTitlesThatReadTwoWaysAsTheyWereSaved) {
    struct Case {
        const char* title;  // UTF-8
        Encoding saved;
        TextEncoding named = TextEncoding::None;  // the other reading tvk-check names, too close to rule out
    };
    using enum Encoding;
    const Case cases[] = {
        {"出版社", EucJpMs},
        {"計算機", EucJpMs},
        {"使用可能", EucJpMs},
        {"実体化", EucJpMs},
        {"左下揃", EucJpMs},
        {"各位置", EucJpMs},
        {"直接使用", EucJpMs},
        {"見識", EucJpMs},
        {"再圧縮", EucJpMs},
        {"不用心", EucJpMs},
        {"見本", EucJpMs},
        {"拡張子形式", EucJpMs},
        {"展開形式", EucJpMs},
        {"電源喪失", EucJpMs},
        {"見栄", EucJpMs, TextEncoding::ShiftJis},
        {"ﾓｰﾂｧﾙﾄ", Cp932},
        {"ｹﾂｧﾙ", Cp932},
        {"ｺｾﾞﾝﾂｧ", Cp932},
        {"ﾎﾟﾃﾝﾂｧ", Cp932},
        {"ﾂｧｰﾘ", Cp932, TextEncoding::EucJp},
        {"ﾌﾛｯﾋﾟｨﾃﾞｨｽｸ", EucJpMs},
        {"ﾊｯﾋﾟｨ", EucJpMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EncodingGuess guess = guessEncoding(convert("T\nL\n" + std::string(c.title) + "\n#a#b\n1\n", c.saved));
        EXPECT_EQ(nameOf(guess.encoding), nameOf(c.saved == Cp932 ? TextEncoding::ShiftJis : TextEncoding::EucJp));
        EXPECT_EQ(nameOf(guess.alternative), nameOf(c.named));
    }
}

// What a half-width katakana run can be in Japanese, and what only a misreading makes of bytes.
TEST(EncodingGuess, WeighsHalfWidthKatakanaByTheWordsTheyCanMake) {
    struct Case {
        const char* run;  // UTF-8
        bool word;
    };
    // clang-format off
    const Case cases[] = {
        {"ﾌｧｲﾙ", true}, {"ﾃﾞｨｽｸ", true}, {"ｷｬﾗｸﾀｰ", true}, {"ｼﾞｪｯﾄ", true}, {"ｳﾞｧｲｵﾘﾝ", true},
        {"ﾋﾟｱﾉ", true}, {"ﾄｩｰﾙ", true}, {"ﾂｧｲ", true}, {"ｶﾝﾂｫｰﾈ", true}, {"ﾌﾛｯﾋﾟｨ", true},
        {"ﾇｧｲ", false},    // ﾇ before a small ｧ
        {"ｱﾞｲｳ", false},   // a voiced mark on a kana that takes none
        {"ｶﾟｲｳ", false},   // a semi-voiced mark after a kana other than ﾊﾋﾌﾍﾎ
        {"ｶｬｲｳ", false},   // a small ｬ after a kana of another column
        {"ﾝﾃﾞｽ", false},   // a word that begins with ﾝ, ｰ, ｯ or a small kana
        {"ｰﾙﾄ", false}, {"ｯﾄﾘ", false}, {"ｧｲｳ", false},
        {"ｱﾞﾞｲ", false},   // two marks
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        double weight = readingScore(convert(c.run, Encoding::Cp932), TextEncoding::ShiftJis);
        if (c.word) EXPECT_GE(weight, 0.7);
        else EXPECT_LE(weight, 0.2);
    }

    // Kana glued to Latin letters and digits weigh less, the more so in runs of one or two,
    // which is what UTF-8 Latin-1 signs make of themselves.
    auto sjisWeight = [](const char* utf8) {
        return readingScore(convert(utf8, Encoding::Cp932), TextEncoding::ShiftJis);
    };
    EXPECT_GT(sjisWeight("ﾃｽﾄ"), sjisWeight("Xﾃｽﾄ1"));
    EXPECT_GT(sjisWeight("ﾂｰ"), sjisWeight("20ﾂｰC"));
    EXPECT_LE(sjisWeight("20ﾂｰC"), 0.2);
    // Latin-1 signs beside digits and letters weigh more than alone
    auto utf8Weight = [](const char* utf8) { return readingScore(utf8, TextEncoding::Utf8); };
    EXPECT_GT(utf8Weight("20°C"), utf8Weight("°"));
    EXPECT_GT(utf8Weight("Café"), utf8Weight("é"));
    // ... and letters of two scripts side by side are no word: ﾆｼﾏｽ read as UTF-8
    EXPECT_LT(utf8Weight("\xC6\xBC\xCF\xBD"), utf8Weight("\xC6\xBC\xC6\xBC"));
    EXPECT_EQ(guessEncoding(convert("ﾆｼﾏｽ", Encoding::Cp932)).encoding, TextEncoding::ShiftJis);
}

// Every sign and letter of U+00A0 to U+024F in an ASCII drill saved as UTF-8, beside digits
// and letters as text has them: read as UTF-8, then stored in its Shift-JIS form or refused.
TEST(EncodingGuess, ReadsEveryLatinSignInAnAsciiDrillAsUtf8) {
    int misread = 0;
    for (char32_t cp = 0xA0; cp <= 0x24F; ++cp) {
        std::string sign;
        text::appendUtf8(cp, sign);
        std::string cp932;
        bool shiftJisHasIt = text::encodeChar(cp, Encoding::Cp932, cp932);
        for (const std::string& form : {"It is 20" + sign + "C", "a" + sign + "b", "See " + sign + "3"}) {
            Decoded d = decode(drillWith(form));
            bool right = d.found.encoding == TextEncoding::Utf8 &&
                         (shiftJisHasIt ? !d.fault && d.sjis == convert(drillWith(form), Encoding::Cp932)
                                        : d.fault.kind == LoadFaultKind::NoShiftJis && d.fault.lineNumber == 3);
            if (!right && ++misread <= 10)
                ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(cp) << " in \"" << form << "\" read as "
                              << nameOf(d.found.encoding);
        }
    }
    EXPECT_EQ(misread, 0) << "of 1296";
}

// Drills cut from real Japanese text, one to three lines at a time, in each encoding: each
// read as it was saved, EUC-JP among them.
TEST(EncodingGuess, ReadsWindowsOfJapaneseTextAsTheyWereSaved) {
    // From the guide for authors, and the messages the drill shows.
    const std::vector<std::string> lines = {
        "問題ファイルの書き方",
        "tvk のドリルは、先生が書く 1 つのテキストファイル（問題ファイル）から出題されます。",
        "名前は NAME.TK（拡張子 .TK）。学習者は tvk NAME で始めます。",
        "文字コードはシフトJIS（DOS の日本語）。",
        "1 行は 252 バイトまで（シフトJISで数え、全角 1 文字が 2 バイト、行末は数えない）。",
        "タイトル行：画面のいちばん上に緑で出ます。",
        "ラベル行：画面には出ません。",
        "空所は半角の下線の並びです（全角の「＿」は空所になりません）。",
        "空所は、その設問でいちばん幅の広い選択肢と同じ幅にします。",
        "番号つきの選択肢",
        "自由形式の選択肢",
        "答えの行",
        "選択肢の数：/N と -N",
        "指示の文：/T",
        "正しいものを選択しなさい.",
        "漢字の読みと助詞　第1回",
        "「電車」の読みは ________ です。",
        "あした 友だち __ 東京 __ 行きます。",
        "「水曜日」の正しい読みは ____ です。",
        "1. すいようび    2. みずようび    3. すいようひ",
        "引き数で問題ファイルを指定できます",
        "RENSYU00.TK ファイルを使用します。 CRを押して下さい!",
        "メモリー不足です",
        "テキストファイルが大きすぎます",
        "経過時間",
        "平均速度",
        "次へ",
        "入力！",
        "英語語法ドリル　その１",
        "ファイルオープンエラー!  ファイル名を確認して下さい!",
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (std::size_t count : {1u, 3u}) {
            std::string text = "Drill\nLesson\n";
            for (std::size_t k = i; k < std::min(i + count, lines.size()); ++k) text += lines[k] + "\n#a#b\n1\n";
            for (auto [encoding, saved] :
                 {std::pair{TextEncoding::ShiftJis, Encoding::Cp932}, std::pair{TextEncoding::Utf8, Encoding::Utf8},
                  std::pair{TextEncoding::EucJp, Encoding::EucJpMs}}) {
                SCOPED_TRACE(lines[i] + " (" + std::to_string(count) + ", " + nameOf(encoding) + ")");
                EncodingGuess guess = guessEncoding(convert(text, saved));
                EXPECT_EQ(nameOf(guess.encoding), nameOf(encoding));
                if (count == 3) {
                    EXPECT_EQ(nameOf(guess.alternative), "none");
                }
            }
        }
    }
}

// A file whose encoding changes names the first line that does not fit the reading of the
// lines before it, even where those bytes would still pass in that reading.
TEST(EncodingGuess, NamesTheLineWhereAFileChangesItsEncoding) {
    const std::string utf8 = "タイトル\nラベル\n「海」の読みは ____ です.\n";
    const std::string sjis = convert("#うみ#やま\n1\n次の問題 ____ です\n#あ#い\n2\n", Encoding::Cp932);
    struct Case {
        const char* name;
        std::string file;
        LoadFaultKind kind;
        std::string message;
    };
    const Case cases[] = {
        {"UTF-8, then Shift-JIS", utf8 + sjis, LoadFaultKind::MixedEncoding,
         "4行目から文字コードが変わっています（前の行まではUTF-8）"},
        // the UTF-8 title reads as Shift-JIS kanji too, but much worse than as UTF-8
        {"Shift-JIS, then UTF-8", "x" + sjis + utf8, LoadFaultKind::MixedEncoding,
         "6行目から文字コードが変わっています（前の行まではシフトJIS）"},
        {"a Latin-1 letter, nothing before it", "T\nCaf\xE9\n", LoadFaultKind::NoEncoding,
         "2行目：シフトJIS・UTF-8・EUC-JPのどれでもない文字（0xE9）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d = decode(c.file);
        EXPECT_EQ(d.fault.kind, c.kind);
        EXPECT_EQ(loadFaultMessage(d.fault), convert(c.message, Encoding::Cp932));
    }
}

}  // namespace
}  // namespace tvk::engine

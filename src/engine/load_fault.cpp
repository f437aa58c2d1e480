/*
 * Turns a load fault into a Japanese message by looking up its kind in a table of UTF-8 formats.
 * The format found is converted to Shift-JIS first and filled in afterwards, so whatever is
 * inserted must already be Shift-JIS.
 */
#include "engine/load_fault.h"

#include <cstdio>

#include "machine/sjis.h"

namespace tvk::engine {

namespace {
struct FaultText {
    LoadFaultKind kind;
    const char* format;  // UTF-8; %d is the line number
};

// A row's conversions must match the arguments passed below: the line number first, then a string
// for MixedEncoding or an int for other kinds.
const FaultText FaultTexts[] = {
    {LoadFaultKind::Unreadable, "ファイルを読めません（読み込みエラー）"},
    {LoadFaultKind::TooLarge, "テキストファイルが大きすぎます"},
    {LoadFaultKind::NulByte, "%d行目にNUL文字があります"},
    {LoadFaultKind::Utf16NoBom, "BOMのないUTF-16のファイルです（BOM付きで保存して下さい）"},
    {LoadFaultKind::Utf32, "UTF-32のファイルです（UTF-8かシフトJISで保存して下さい）"},
    {LoadFaultKind::BadUtf16, "%d行目：UTF-16として読めないところがあります"},
    {LoadFaultKind::NoEncoding, "%d行目：シフトJIS・UTF-8・EUC-JPのどれでもない文字（0x%02X）"},
    {LoadFaultKind::MixedEncoding, "%d行目から文字コードが変わっています（前の行までは%s）"},
    {LoadFaultKind::NoShiftJis, "%d行目にシフトJISにできない文字があります"},
    {LoadFaultKind::LineTooLong, "%d行目が長すぎます（252バイトまで）"},
    {LoadFaultKind::TitleIsChoice, "%d行目：タイトル行が区切り文字で始まっています"},
    {LoadFaultKind::LabelIsChoice, "%d行目：ラベル行が区切り文字で始まっています"},
    {LoadFaultKind::BreakInChoices, "%d行目：選択肢の行の間に注釈か指示の行があります"},
    {LoadFaultKind::LoneDirective, "%d行目：区切り文字で始まる注釈か指示の行があります"},
    {LoadFaultKind::NoTextLine, "%d行目：選択肢の前に問題文の行がありません"},
    {LoadFaultKind::NoAnswerLine, "%d行目：選択肢の後に答えの行がありません"},
    {LoadFaultKind::CountMismatch, "%d行目：問題の数と問題の形が合いません"},
    {LoadFaultKind::NoQuestion, "問題がありません（選択肢の行がありません）"},
};
}  // namespace

std::string loadFaultMessage(const LoadFault& fault) {
    for (const auto& t : FaultTexts) {
        if (t.kind != fault.kind) continue;
        // Shift-JIS second bytes are 0x40 and above, so the "%d" survives the conversion.
        const char* format = machine::sjis(t.format);
        char text[160];
        if (fault.kind == LoadFaultKind::MixedEncoding)
            std::snprintf(text, sizeof text, format, fault.lineNumber, machine::sjis(encodingName(fault.reading)));
        else std::snprintf(text, sizeof text, format, fault.lineNumber, fault.byte);
        return text;
    }
    // A kind without a row, such as None, gives an empty string.
    return {};
}

}  // namespace tvk::engine

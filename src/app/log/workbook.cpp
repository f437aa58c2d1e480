/*
 * Builds an .xlsx file without a zip or XML library. Rows are turned into sheet XML as they are
 * added and gathered in one string, while the column widths grow alongside. Writing then wraps
 * that string in the sheet's head and tail, adds the small fixed parts the format asks for, and
 * sends it all as an uncompressed zip archive. The widths stand before the rows in the sheet, so
 * the head can only be made once the last row is in.
 */
#include "app/log/workbook.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

#include "app/log/table_views.h"
#include "text/text_conversion.h"

namespace tvk::app {

namespace {

// In display columns; a longer text is still stored whole, and only the column's width stops here.
constexpr int WidestColumn = 60;

// Carried on over the pieces of one file: start with 0.
std::uint32_t crc32(std::uint32_t crc, std::string_view data) {
    // The table is built on the first call and shared afterwards; the constant is the bit-reversed
    // CRC-32 polynomial that zip uses.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // The inversion at the end is undone here, which lets a result be passed back in:
    // crc32(crc32(0, "ab"), "c") equals crc32(0, "abc").
    std::uint32_t c = crc ^ 0xFFFFFFFFu;
    for (unsigned char b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Zip fields are little-endian whatever the host is: 0x1234 goes out as 34 12. Bits above the low
// 16 are dropped.
void put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Sizes and offsets have 32 bits in this plain zip form, so a larger value throws instead of
// wrapping. Earlier entries may have reached the sink by then, leaving an incomplete archive
// there.
std::uint32_t size32(std::size_t n) {
    if (n > 0xFFFFFFFFu) throw std::length_error("the workbook is too large for a zip archive");
    return static_cast<std::uint32_t>(n);
}

// Text as XML holds it; bytes that are not UTF-8 become '?', and so do the characters XML
// cannot hold.
std::string xmlText(const std::string& utf8) {
    std::string text = text::convertLossy(utf8, text::Encoding::Utf8, text::Encoding::Utf8);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Unsigned, since the bytes of a Japanese character would be negative in a signed char and
        // be taken for control characters below.
        auto u = static_cast<unsigned char>(c);
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') out += '?';
        else out += c;
    }
    return out;
}

// Column letters have no zero digit, hence the step down by one each round: 0 is A, 25 is Z, and
// 27 starts as 28, gives B, then 1 gives A, so AB.
std::string columnName(std::size_t i) {
    std::string name;
    for (++i; i > 0; i = (i - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (i - 1) % 26));
    return name;
}

// Takes an optional minus, digits and at most one point, with at least one digit. "-", "+3" and
// "1e5" are refused and end up as text.
bool isNumber(const std::string& s) {
    if (s.empty()) return false;
    std::size_t i = s[0] == '-' ? 1 : 0;
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') digits = true;
        else if (s[i] == '.' && !point) point = true;
        else return false;
    }
    return digits;
}

constexpr const char* XmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* MainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* RelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
// Serves both as the namespace of r:id and as the stem of the relationship types. All these names
// are identifiers that readers compare literally, so they must not be altered.
constexpr const char* DocRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

}  // namespace

// Each entry is a local header followed by its data; the central directory and the end record
// close the archive. The data is read twice, so the views must stay valid for the whole call.
void storedZip(const std::vector<ZipEntry>& entries, const Workbook::Sink& out) {
    // The year since 1980 sits from bit 9, the month from bit 5 and the day below: 0, 1 and 1 give
    // 33.
    constexpr std::uint32_t DosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01: the same bytes every time
    std::string directory;
    std::size_t written = 0;
    auto send = [&](std::string_view piece) {
        out(piece);
        written += piece.size();
    };
    for (const auto& e : entries) {
        // Checksum and length come first because the local header that holds them is sent before
        // the data.
        std::uint32_t crc = 0;
        std::size_t length = 0;
        for (std::string_view piece : e.data) {
            crc = crc32(crc, piece);
            length += piece.size();
        }
        // The offset is where this entry's local header starts, so it is taken before anything of
        // the entry is sent. After a first entry with a 19-byte name, the second starts at 30 + 19
        // + its data.
        std::uint32_t size = size32(length), offset = size32(written);
        // Writes both kinds of header, so the fields they share cannot differ. The order and width
        // of the fields are the zip format; the central one has extra fields and the offset.
        auto header = [&](std::string& to, bool central) {
            put32(to, central ? 0x02014b50u : 0x04034b50u);
            if (central) put16(to, 20);  // made by
            put16(to, 20);  // needed: 2.0
            put16(to, 0);  // flags
            put16(to, 0);  // stored
            put16(to, 0);  // time
            put16(to, DosDate);
            put32(to, crc);
            put32(to, size);
            put32(to, size);
            put16(to, size32(e.name.size()));
            put16(to, 0);  // extra
            if (central) {
                put16(to, 0);  // comment
                put16(to, 0);  // disk
                put16(to, 0);  // internal attributes
                put32(to, 0);  // external attributes
                put32(to, offset);
            }
            to += e.name;
        };
        std::string local;
        header(local, false);
        send(local);
        for (std::string_view piece : e.data) send(piece);
        header(directory, true);
    }
    // Taken before the directory is sent, as the end record must point to the directory's start.
    std::uint32_t directoryAt = size32(written);
    std::string end = directory;
    put32(end, 0x06054b50u);
    // Two disk numbers, both 0 for a single-volume archive; the entry count then goes in twice,
    // for this disk and in total.
    put16(end, 0);
    put16(end, 0);
    put16(end, size32(entries.size()));
    put16(end, size32(entries.size()));
    // Measured on `directory`, not `end`, which already holds part of the end record.
    put32(end, size32(directory.size()));
    put32(end, directoryAt);
    put16(end, 0);
    send(end);
}

// The header becomes row 1, the row that write() freezes, and is set in bold.
Workbook::Workbook(const std::vector<std::string>& header, std::vector<bool> numeric)
    : numeric_(std::move(numeric)), widths_(header.size(), 0) {
    row(header, true);
}

void Workbook::addRow(const std::vector<std::string>& cells) { row(cells, false); }

// Rows may differ in length: a cell beyond the header gets a width of its own and, without a
// numeric flag, is stored as text.
void Workbook::row(const std::vector<std::string>& cells, bool header) {
    // each cell names its place, since empty cells are left out
    std::string r = std::to_string(++rowCount_);
    rows_ += "<row>";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string& cell = cells[i];
        if (cell.empty()) continue;
        if (i >= widths_.size()) widths_.resize(i + 1, 0);
        // a long cell widens its column up to the widest; its width is only counted when it may
        if (widths_[i] < WidestColumn) widths_[i] = std::max(widths_[i], std::min(WidestColumn, displayWidth(cell)));
        rows_ += "<c r=\"";
        rows_ += columnName(i);
        rows_ += r;
        // Such a cell needs no escaping, as isNumber lets through nothing but digits, a minus and
        // a point. Other content in a numeric column falls through to text.
        if (!header && i < numeric_.size() && numeric_[i] && isNumber(cell)) {
            rows_ += "\"><v>";
            rows_ += cell;
            rows_ += "</v></c>";
            continue;
        }
        // An inline string keeps "=1+1" as text rather than a formula and needs no shared string
        // table. s="1" picks the bold format, the second in cellXfs.
        rows_ += header ? "\" t=\"inlineStr\" s=\"1\"><is><t" : "\" t=\"inlineStr\"><is><t";
        // spaces at either end are kept only where the cell says so
        if (cell.front() == ' ' || cell.back() == ' ') rows_ += " xml:space=\"preserve\"";
        rows_ += '>';
        rows_ += xmlText(cell);
        rows_ += "</t></is></c>";
    }
    rows_ += "</row>";
}

void Workbook::write(const std::string& sheetName, const Sink& out) const {
    std::string cols;
    for (std::size_t i = 0; i < widths_.size(); ++i) {
        std::string n = std::to_string(i + 1);
        // At least 6 columns plus 2 of margin: a width of 4 gives 8, the widest gives 62.
        cols += "<col min=\"" + n + "\" max=\"" + n + "\" width=\"" + std::to_string(std::max(widths_[i], 6) + 2) +
                "\" customWidth=\"1\"/>";
    }
    // The format fixes this order: views, columns, then rows. An empty cols element would not be
    // valid, so it is left out.
    std::string sheetHead = std::string(XmlHead) + "<worksheet xmlns=\"" + MainNs + "\">" +
                            "<sheetViews><sheetView workbookViewId=\"0\"><pane ySplit=\"1\" topLeftCell=\"A2\" "
                            "activePane=\"bottomLeft\" state=\"frozen\"/></sheetView></sheetViews>" +
                            (cols.empty() ? "" : "<cols>" + cols + "</cols>") + "<sheetData>";
    constexpr std::string_view SheetTail = "</sheetData></worksheet>";
    // The part names here must match the entry names given to storedZip, with a leading slash.
    std::string contentTypes =
        std::string(XmlHead) +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
        "</Types>";
    std::string rootRels = std::string(XmlHead) + "<Relationships xmlns=\"" + RelNs + "\">" +
                           "<Relationship Id=\"rId1\" Type=\"" + DocRel +
                           "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    // r:id="rId1" is looked up in workbookRels, where it leads to the sheet, so the two must
    // change together. The sheet name is escaped but not checked against Excel's limits, such as
    // 31 characters.
    std::string workbook = std::string(XmlHead) + "<workbook xmlns=\"" + MainNs + "\" xmlns:r=\"" + DocRel + "\">" +
                           "<sheets><sheet name=\"" + xmlText(sheetName) +
                           "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    std::string workbookRels = std::string(XmlHead) + "<Relationships xmlns=\"" + RelNs + "\">" +
                               "<Relationship Id=\"rId1\" Type=\"" + DocRel +
                               "/worksheet\" Target=\"worksheets/sheet1.xml\"/>" + "<Relationship Id=\"rId2\" Type=\"" +
                               DocRel + "/styles\" Target=\"styles.xml\"/></Relationships>";
    // Cells refer to cellXfs by position: 0 is plain and 1 uses the bold font. Excel reserves the
    // first two fills, none and gray125, so both must stay first.
    std::string styles = std::string(XmlHead) + "<styleSheet xmlns=\"" + MainNs + "\">" +
                         "<fonts count=\"2\"><font><sz val=\"11\"/></font><font><b/><sz val=\"11\"/></font></fonts>"
                         "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
                         "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
                         "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
                         "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
                         "</cellStyleXfs>"
                         "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
                         "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
                         "</cellXfs>"
                         "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
                         "</styleSheet>";
    // The entries are views of these local strings and of rows_, so the sink has to use or copy a
    // piece before it returns.
    storedZip({{"[Content_Types].xml", {contentTypes}},
               {"_rels/.rels", {rootRels}},
               {"xl/workbook.xml", {workbook}},
               {"xl/_rels/workbook.xml.rels", {workbookRels}},
               {"xl/worksheets/sheet1.xml", {sheetHead, rows_, SheetTail}},
               {"xl/styles.xml", {styles}}},
              out);
}

}  // namespace tvk::app

#pragma once
// tvk-log --spreadsheet: the table as an Excel workbook (.xlsx), which Excel, LibreOffice and
// other spreadsheet programs open as it is, Japanese and all, with no question of encodings
// or separators: numbers are numbers, and text is text, never a formula.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tvk::app {

class Workbook {
public:
    // `numeric`: per column, whether its cells hold numbers (an empty cell stays empty).
    Workbook(const std::vector<std::string>& header, std::vector<bool> numeric);
    void addRow(const std::vector<std::string>& cells);  // UTF-8
    // The .xlsx file's bytes, one sheet of this name, in pieces: the rows are not copied again.
    using Sink = std::function<void(std::string_view)>;
    void write(const std::string& sheetName, const Sink& out) const;

private:
    void row(const std::vector<std::string>& cells, bool header);

    std::vector<bool> numeric_;
    std::vector<int> widths_;  // display columns, per column
    std::string rows_;  // the sheet's rows as XML
    int rowCount_ = 0;
};

// Files as a zip archive, stored without compression (names in ASCII); each file's data in
// pieces, handed to `out` as they are.
struct ZipEntry {
    std::string name;
    std::vector<std::string_view> data;
};
void storedZip(const std::vector<ZipEntry>& entries, const Workbook::Sink& out);

}  // namespace tvk::app

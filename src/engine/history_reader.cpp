#include "engine/history_reader.h"

#include <algorithm>

namespace tvk::engine {

namespace {

constexpr std::size_t LabelColumn = 34;

bool digit(char c) { return c >= '0' && c <= '9'; }

// "%2d": a digit, or a space before a single digit; -1 when the columns hold neither.
int twoColumns(char a, char b) {
    if (!digit(b) || (a != ' ' && !digit(a))) return -1;
    return (a == ' ' ? 0 : (a - '0') * 10) + (b - '0');
}
constexpr std::size_t KeptColumns = LabelColumn + LabelKept;

// One line as it arrives in pieces; only its first KeptColumns bytes are held.
struct LineScan {
    char head[KeptColumns] = {};
    std::size_t length = 0;
    std::int64_t lineNumber = 0;

    // CRs not yet known to end a line: a run of them before a LF is the DOS line end and ends
    // one line; without a LF after it (old Mac editors) each ends a line of its own.
    int pendingCr = 0;

    void endPendingLines(const HistoryVisitor& visit) {
        for (; pendingCr > 0; --pendingCr) finish(visit);
    }

    // One of the bytes that end or end up outside a line. LF ends the line, and so does an
    // end-of-file mark after some text: later runs append their records after the mark. A mark
    // at the start of a line (sector padding, a mark after the last line end) is passed over.
    void take(char c, const HistoryVisitor& visit) {
        if (c == '\r') {
            ++pendingCr;
            return;
        }
        if (c == '\n') {
            pendingCr = 0;
            finish(visit);
            return;
        }
        endPendingLines(visit);
        if (c == '\x1A') {
            if (length > 0) finish(visit);
        } else {
            if (length < KeptColumns) head[length] = c;
            ++length;
        }
    }

    // The same over many bytes: the text between those three bytes is copied whole.
    void take(std::string_view bytes, const HistoryVisitor& visit) {
        while (!bytes.empty()) {
            std::size_t end = 0;
            while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r' && bytes[end] != '\x1A') ++end;
            if (end > 0) endPendingLines(visit);
            if (length < KeptColumns) std::copy_n(bytes.data(), std::min(end, KeptColumns - length), head + length);
            length += end;
            if (end == bytes.size()) return;
            take(bytes[end], visit);
            bytes.remove_prefix(end + 1);
        }
    }

    // What is left when the bytes run out.
    void close(const HistoryVisitor& visit) {
        endPendingLines(visit);
        if (length > 0) finish(visit);
    }

    std::size_t kept() const { return std::min(length, KeptColumns); }

    // A decimal number from exactly the three columns at `from`, as atoi reads it;
    // columns past the end of the line are not there.
    std::int64_t field(std::size_t from) const {
        std::size_t end = std::min(from + 3, kept());
        std::size_t i = from;
        auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; };
        while (i < end && blank(head[i])) ++i;
        bool negative = false;
        if (i < end && (head[i] == '+' || head[i] == '-')) negative = head[i++] == '-';
        std::int64_t value = 0;
        for (; i < end && head[i] >= '0' && head[i] <= '9'; ++i) value = value * 10 + (head[i] - '0');
        return negative ? -value : value;
    }

    bool clock(std::size_t from, HistoryClock& out) const {
        return readHistoryClock(std::string_view(head + from, 8), out);
    }

    bool wellFormed(HistoryRecord& r) const {
        if (length < LabelColumn || head[8] != ',' || head[17] != ',' || head[33] != ' ') return false;
        if (!std::all_of(head + 18, head + 33, digit)) return false;
        bool dates = clock(0, r.start);
        return clock(9, r.end) && dates;
    }

    void finish(const HistoryVisitor& visit) {
        HistoryRecord r;
        r.lineNumber = ++lineNumber;
        r.seconds = field(18);
        r.questions = field(21);
        r.right = field(24);
        r.wrong = field(27);
        r.cells = field(30);
        r.wellFormed = wellFormed(r);
        if (!r.wellFormed) r.start = r.end = {};
        if (kept() > LabelColumn) r.label = std::string_view(head + LabelColumn, kept() - LabelColumn);
        visit(r);
        length = 0;
    }
};

}  // namespace

bool readHistoryClock(std::string_view columns, HistoryClock& out) {
    if (columns.size() < 8) return false;
    out = {twoColumns(columns[0], columns[1]), twoColumns(columns[2], columns[3]), twoColumns(columns[4], columns[5]),
           twoColumns(columns[6], columns[7])};
    return out.month >= 1 && out.month <= 12 && out.day >= 1 && out.day <= 31 && out.hour >= 0 && out.hour <= 23 &&
           out.minute >= 0 && out.minute <= 59;
}

machine::FileHandle openHistory(const char* name) {
    return machine::fileOpen(machine::findDosName(name).name.c_str(), "rb");
}

void readHistory(machine::DosFile& file, const HistoryVisitor& visit) {
    LineScan line;
    char buffer[4096];
    while (std::size_t n = machine::fileRead(buffer, sizeof buffer, file)) line.take({buffer, n}, visit);
    line.close(visit);
}

void readHistoryText(std::string_view bytes, const HistoryVisitor& visit) {
    LineScan line;
    line.take(bytes, visit);
    line.close(visit);
}

}  // namespace tvk::engine

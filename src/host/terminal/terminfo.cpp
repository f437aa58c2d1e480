#include "host/terminal/terminfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "host/core/two_languages.h"

namespace tvk::host {

namespace {

// The compiled entries of the database (term(5)), read here rather than through the curses
// library: loading and binding it, and its reading of the entry, were a quarter of a million
// instructions of every start-up, for three capabilities.
constexpr int LegacyMagic = 0432;  // numbers of 16 bits
constexpr int WideMagic = 01036;  // numbers of 32 bits
constexpr std::size_t MaxEntryBytes = 32768;
// where the capabilities stand in their sections
constexpr int GenericType = 6, HardCopy = 7;
constexpr int MaxColors = 13;
constexpr int ClearScreen = 5, CursorAddress = 10, CursorDown = 11, CursorHome = 12;

// Where the database is, in the order the curses library looks: an empty part of
// TERMINFO_DIRS stands for the system's own folders, which are looked in last anyway.
std::vector<std::string> databaseFolders() {
    static const char* const systemFolders[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
    std::vector<std::string> folders;
    auto add = [&folders](std::string_view f) {
        if (f.empty()) folders.insert(folders.end(), std::begin(systemFolders), std::end(systemFolders));
        else folders.emplace_back(f);
    };
    if (const char* own = std::getenv("TERMINFO"); own && *own) add(own);
    if (const char* home = std::getenv("HOME"); home && *home) add(std::string(home) + "/.terminfo");
    if (const char* dirs = std::getenv("TERMINFO_DIRS"); dirs && *dirs) {
        for (std::string_view rest(dirs);;) {
            auto colon = rest.find(':');
            add(rest.substr(0, colon));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    add("");
    return folders;
}

std::vector<char> readEntryFile(const std::string& path) {
    std::vector<char> bytes;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > MaxEntryBytes) {
        ::close(fd);
        return bytes;
    }
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

// One entry's sections, each checked to lie within the file.
class CompiledEntry {
public:
    explicit CompiledEntry(std::vector<char> bytes) : bytes_(std::move(bytes)) {
        if (bytes_.size() < 12) return;
        int magic = word(0);
        if (magic != LegacyMagic && magic != WideMagic) return;
        numberBytes_ = magic == WideMagic ? 4 : 2;
        int names = word(2), bools = word(4), numbers = word(6), strings = word(8), table = word(10);
        if (names < 0 || bools < 0 || numbers < 0 || strings < 0 || table < 0) return;
        bools_ = 12 + static_cast<std::size_t>(names);
        boolCount_ = bools;
        numbers_ = bools_ + static_cast<std::size_t>(bools);
        numbers_ += numbers_ % 2;  // the numbers start on an even byte
        numberCount_ = numbers;
        strings_ = numbers_ + static_cast<std::size_t>(numbers) * numberBytes_;
        stringCount_ = strings;
        table_ = strings_ + 2 * static_cast<std::size_t>(strings);
        tableBytes_ = static_cast<std::size_t>(table);
        valid_ = table_ + tableBytes_ <= bytes_.size();
    }

    bool valid() const { return valid_; }
    bool flag(int i) const { return i < boolCount_ && bytes_[bools_ + static_cast<std::size_t>(i)] == 1; }
    // -1 absent or cancelled
    int number(int i) const {
        if (i >= numberCount_) return -1;
        std::size_t at = numbers_ + static_cast<std::size_t>(i) * numberBytes_;
        std::int32_t v =
            numberBytes_ == 4 ? static_cast<std::int32_t>(unsignedWord(at) | unsignedWord(at + 2) << 16) : word(at);
        return v >= 0 ? v : -1;
    }
    // nullptr absent or cancelled
    const char* text(int i) const {
        if (i >= stringCount_) return nullptr;
        int offset = word(strings_ + 2 * static_cast<std::size_t>(i));
        if (offset < 0 || static_cast<std::size_t>(offset) >= tableBytes_) return nullptr;
        std::string_view table(bytes_.data() + table_, tableBytes_);
        if (table.find('\0', static_cast<std::size_t>(offset)) == std::string_view::npos) return nullptr;
        return table.data() + offset;
    }

private:
    // little-endian shorts
    std::uint32_t unsignedWord(std::size_t at) const {
        return static_cast<std::uint8_t>(bytes_[at]) | std::uint32_t{static_cast<std::uint8_t>(bytes_[at + 1])} << 8;
    }
    int word(std::size_t at) const { return static_cast<std::int16_t>(unsignedWord(at)); }

    std::vector<char> bytes_;
    bool valid_ = false;
    std::size_t numberBytes_ = 2;
    std::size_t bools_ = 0, numbers_ = 0, strings_ = 0, table_ = 0, tableBytes_ = 0;
    int boolCount_ = 0, numberCount_ = 0, stringCount_ = 0;
};

// Entries are filed under their first letter, or under its hexadecimal code where the file
// system does not tell the case of letters (macOS).
CompiledEntry findEntry(std::string_view term) {
    static constexpr char hex[] = "0123456789abcdef";
    auto first = static_cast<unsigned char>(term[0]);
    const std::string leaves[] = {std::string(1, term[0]), std::string{hex[first >> 4], hex[first & 15]}};
    for (const std::string& folder : databaseFolders()) {
        for (const std::string& leaf : leaves) {
            CompiledEntry entry(readEntryFile(folder + '/' + leaf + '/' + std::string(term)));
            if (entry.valid()) return entry;
        }
    }
    return CompiledEntry({});
}

}  // namespace

TerminfoEntry readTerminfo(const char* term) {
    TerminfoEntry entry;
    if (!term || !*term) return entry;
    std::string_view name(term);
    if (name == "dumb") {  // the database may lack it, yet its name says what it is
        entry.refused = true;
        return entry;
    }
    if (name.find('/') != std::string_view::npos) return entry;  // a name, not a path
    CompiledEntry e = findEntry(name);
    if (!e.valid()) return entry;
    // As the curses library takes them: a generic entry is no terminal to draw on, and it is
    // refused, like a hardcopy, when it could place the cursor and clear the screen after all.
    if (e.flag(GenericType)) {
        entry.refused = (e.text(CursorAddress) || (e.text(CursorDown) && e.text(CursorHome))) && e.text(ClearScreen);
        return entry;
    }
    if (e.flag(HardCopy)) {
        entry.refused = true;
        return entry;
    }
    entry.found = true;
    const char* cup = e.text(CursorAddress);
    entry.placesCursor = cup && *cup;
    entry.colours = e.number(MaxColors);
    return entry;
}

std::optional<std::string> terminalUnfit(const char* term, const TerminfoEntry& entry) {
    bool unfit = entry.found ? !entry.placesCursor : entry.refused;
    if (!unfit) return std::nullopt;
    std::string name = std::string("TERM=") + term;
    return inTwoLanguages(
        "この端末（" + name + "）はカーソルを動かせません。xterm などの端末エミュレーターで起動してください。",
        "this terminal (" + name + ") cannot place the cursor; run tvk in a terminal emulator such as xterm");
}

std::optional<int> terminfoColours(const TerminfoEntry& entry) {
    return entry.found ? std::optional(entry.colours) : std::nullopt;
}

std::optional<std::string> terminalUnfit(const char* term) { return terminalUnfit(term, readTerminfo(term)); }

std::optional<int> terminfoColours(const char* term) { return terminfoColours(readTerminfo(term)); }

}  // namespace tvk::host

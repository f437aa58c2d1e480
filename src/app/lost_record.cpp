#include "app/lost_record.h"

#include "app/label_text.h"
#include "machine/dos_services.h"

namespace tvk::app {

std::string lostRecordText(const engine::LostRecord& lost) {
    if (lost.text.empty()) return {};
    machine::FileReason why = machine::fileReason(lost.error);
    std::string line = lost.text;
    if (line.ends_with('\n')) line.pop_back();
    // the name as the file system has it (drilllog.dat in some case); no control byte of it
    // may reach the terminal
    std::string file = lost.file;
    for (char& c : file)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return "tvk: " + file + " に記録を書き込めませんでした（" + why.japanese + "）。この回の記録です:\n" +
           "tvk: the record of this run could not be written to " + file + " (" + why.english + "); here it is:\n" +
           labelUtf8(line) + "\n";
}

}  // namespace tvk::app

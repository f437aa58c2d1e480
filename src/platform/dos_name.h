#pragma once
// Names as DOS takes them. DOS names are upper case and DOS ignores case; names here are
// case-sensitive, so a file set copied from a DOS disk (K3T1.TK, DRILLLOG.DAT) would not be
// found by the names the drill and its learners type.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tvk::platform {

struct DosName {
    // The name to open: as typed, but every part (folder or file) that does not exist as typed
    // spelled as the one entry of its folder that matches it without regard to case. Relative
    // when typed so.
    std::string name;
    bool found = false;  // `name` exists
    // Two or more entries matched a part without regard to case and none as typed: none was
    // taken, the part keeps its typed spelling (and so is not found), and these are the
    // entries, sorted, for the caller to name.
    std::vector<std::string> alike;
};

// Looks `typed` + `extension` up from `base` (an absolute name ignores it). When that is not
// there and `typed` already ends with the extension (in any case), `typed` itself is looked
// up: a problem file's name typed with its ".TK" still opens it.
DosName findDosName(const std::filesystem::path& base, std::string_view typed, std::string_view extension = {});

}  // namespace tvk::platform

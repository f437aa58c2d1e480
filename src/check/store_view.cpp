/*
 * Pairs each record of the loaded line store with the file line it came from. The constructor
 * fills both lists once, and lineOf searches them by address, so a pointer into the middle of a
 * record gives 0.
 */
#include "check/store_view.h"

#include <algorithm>
#include <utility>

#include "engine/problem_file.h"
#include "screen/drill_state.h"

namespace tvk::check {

std::string_view textOf(Record record) {
    // The first byte counts the whole record, itself and one closing byte included: 6 leaves four
    // text bytes, and "abc\n" comes back as "abc".
    std::string_view text(reinterpret_cast<const char*>(record + 1), static_cast<std::size_t>(record[0] - 2));
    return text.ends_with('\n') ? text.substr(0, text.size() - 1) : text;
}

Record recordAfter(Record record) { return record + *record; }

StoreView::StoreView() {
    Record p = std::as_const(screen::LineStore).data();
    for (const auto& role : engine::pieceRoles) {
        // A piece that was not kept has no record: p must stay put, or later lines would pair
        // wrongly.
        if (!role.kept) continue;
        records_.push_back(p);
        lines_.push_back(role.lineNumber);
        p = recordAfter(p);
    }
}

Record StoreView::question(int n) const { return engine::questionRecord(n); }

int StoreView::answerKey(Record choiceLine, int k) const { return engine::answerKeyAt(choiceLine, k); }

int StoreView::lineOf(Record record) const {
    auto at = std::find(records_.begin(), records_.end(), record);
    return at == records_.end() ? 0 : lines_[static_cast<std::size_t>(at - records_.begin())];
}

}  // namespace tvk::check

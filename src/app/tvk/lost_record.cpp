/*
 * Builds the texts that tell a learner what a run could not save or open; it prints nothing
 * itself. Each function returns an empty string when the field it rests on is empty. The record
 * text arrives in Shift-JIS and is converted to UTF-8 before withoutControls filters it, so the
 * filter works on whole UTF-8 text.
 */
#include "app/tvk/lost_record.h"

#include <utility>

#include "app/common/plain_text.h"
#include "host/core/sjis_text.h"
#include "machine/dos_services.h"

namespace tvk::app {

namespace {
std::string shown(std::string text) { return withoutControls(std::move(text)); }
}  // namespace

std::string lostRecordText(const engine::LostRecord& lost) {
    if (lost.text.empty()) return {};
    machine::FileReason why = machine::fileReason(lost.error);
    std::string line = lost.text;
    // The message puts its own newline after the record, so one at its end is dropped: "abc\n" and
    // "abc" give the same text.
    if (line.ends_with('\n')) line.pop_back();
    std::string file = shown(lost.file);  // as the file system has it: drilllog.dat in some case
    return "tvk: " + file + " に記録を書き込めませんでした（" + why.japanese + "）。この回の記録です:\n" +
           "tvk: the record of this run could not be written to " + file + " (" + why.english + "); here it is:\n" +
           shown(host::sjisToUtf8(line)) + "\n";
}

std::string lostQuestionsText(const engine::LostRecord& lost) {
    if (lost.text.empty()) return {};
    std::string line = lost.text;
    if (line.ends_with('\n')) line.pop_back();
    std::string file = shown(lost.file);
    // Error 0 is no failure the file system reported, so fileReason is asked only for other
    // values.
    std::string why = std::string("（") +
                      (lost.error == 0 ? "この回の記録が書けなかったため" : machine::fileReason(lost.error).japanese) +
                      "）";
    std::string because =
        lost.error == 0 ? "its run's record was not written" : std::string(machine::fileReason(lost.error).english);
    return "tvk: " + file + " に問題ごとの記録を書き込めませんでした" + why + "。その行です:\n" +
           "tvk: the questions of this run were not written to " + file + " (" + because + "); here they are:\n" +
           shown(host::sjisToUtf8(line)) + "\n";
}

std::string problemFileFaultText(const engine::ProblemFileFault& fault) {
    if (fault.name.empty()) return {};
    return "tvk: " + shown(fault.name) + ": " + machine::fileOpenReason(fault.error).english + "\n";
}

}  // namespace tvk::app

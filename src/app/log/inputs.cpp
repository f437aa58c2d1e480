/*
 * Turns the command line's arguments into the history, question and problem files to read, and a
 * file's path into a learner's name. expandInputs sorts each argument by its name or by being a
 * folder, and expandFolder and drillsBeside add what they find to the same LogInputs. A folder
 * that yields nothing becomes an entry with an error and no path, so the caller can report it in
 * its turn. learnerOf works apart from that: it reads the path's text and asks the file system for
 * no more than an absolute form of it.
 */
#include "app/log/inputs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "app/common/plain_text.h"
#include "machine/dos_services.h"
#include "platform/folder_entries.h"
#include "platform/path_text.h"
#include "text/text_conversion.h"

namespace tvk::app {

namespace {

namespace fs = std::filesystem;

// Kept in lower case, because the comparisons below lower the file's name and not the stem.
constexpr std::string_view HistoryStem = "drilllog", QuestionStem = "drillq";

// The cast to unsigned char is needed: tolower is undefined for the negative values that bytes of
// UTF-8 names can have as plain char.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// `end` must already be in lower case; `s` alone is folded.
bool endsWithNoCase(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && lower(s.substr(s.size() - end.size())) == end;
}

bool startsWithNoCase(std::string_view s, std::string_view start) {
    return s.size() >= start.size() && lower(s.substr(0, start.size())) == start;
}

// "drilllog.dat", "DRILLLOG-aki.DAT" for the stem drilllog
bool namedAfter(std::string_view file, std::string_view stem) {
    if (!endsWithNoCase(file, ".dat") || !startsWithNoCase(file, stem)) return false;
    // The length cannot wrap below zero: no stem holds a '.', so the stem and ".dat" cannot
    // overlap. drilllog-aki.dat leaves "-aki" and is taken, drilllog2.dat leaves "2" and is not.
    std::string_view rest = file.substr(stem.size(), file.size() - stem.size() - 4);
    return rest.empty() || rest[0] == '-';
}

std::string fileNameOf(const std::string& path) {
    std::size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string joined(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/' || dir.back() == '\\') return dir + name;
    return dir + "/" + name;
}

bool isFolder(const std::string& name) { return platform::isFolder(platform::pathFromText(name)); }

// The folder's entries by name: files, then folders.
void listFolder(const std::string& dir, std::vector<std::string>& files, std::vector<std::string>& folders) {
    for (const auto& entry : platform::folderEntries(platform::pathFromText(dir))) {
        std::string name = platform::textFromPath(entry.name);
        if (entry.folder) folders.push_back(name);
        else files.push_back(name);
    }
    // Sorted by bytes, so the order of the output does not hang on the order in which the system
    // lists a folder.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
}

std::string_view stemOf(InputKind kind) { return kind == InputKind::History ? HistoryStem : QuestionStem; }

void expandFolder(const std::string& dir, InputKind kind, LogInputs& in) {
    std::vector<std::string> files, folders;
    listFolder(dir, files, folders);
    // `in` already holds what earlier arguments gave, so the sizes before this folder tell whether
    // it added anything itself.
    std::size_t before = in.files.size(), drillsBefore = in.drills.size();
    for (const auto& f : files) {
        if (namedAfter(f, stemOf(kind))) in.files.push_back({joined(dir, f), {}});
        else if (kind == InputKind::Questions && endsWithNoCase(f, ".tk")) in.drills.push_back(joined(dir, f));
    }
    for (const auto& sub : folders) {
        // Subfolders are searched one level down and for the plain name alone: aki/drilllog.dat is
        // found, aki/drilllog-2.dat is not.
        platform::DosName found = machine::findDosName(joined(joined(dir, sub), std::string(stemOf(kind)) + ".dat"));
        if (found.found) in.files.push_back({found.name, {}});
    }
    // a folder of problem files is what the question view looks for too
    if (in.files.size() == before && in.drills.size() == drillsBefore)
        in.files.push_back(
            {{},
             dir + ": " +
                 (kind == InputKind::History ? "学習記録がない (no drilllog*.dat here or in its folders)"
                                             : "問題ごとの記録がない (no drillq*.dat here or in its folders)")});
}

// The problem files beside a question file, each folder looked at once.
void drillsBeside(LogInputs& in) {
    // Folders are compared as text, so one folder spelled in two ways is listed twice. That, or a
    // .tk file expandFolder already took, can repeat a drill; QuestionTable::addDrill keeps the
    // first of each label.
    std::vector<std::string> seen;
    for (const auto& [file, error] : in.files) {
        if (file.empty()) continue;
        std::size_t at = file.find_last_of("/\\");
        // The separator stays on, so a file in the root folder gives "/" and not an empty name. A
        // bare file name gives ".", and what is found there is named without a folder.
        std::string dir = at == std::string::npos ? "." : file.substr(0, at + 1);
        if (std::find(seen.begin(), seen.end(), dir) != seen.end()) continue;
        seen.push_back(dir);
        std::vector<std::string> files, folders;
        listFolder(dir, files, folders);
        for (const auto& f : files)
            if (endsWithNoCase(f, ".tk")) in.drills.push_back(dir == "." ? f : joined(dir, f));
    }
}

}  // namespace

std::string questionFileFor(const std::string& history) {
    std::string name = fileNameOf(history);
    // A question file given directly fails this test and comes back unchanged.
    if (!namedAfter(name, HistoryStem)) return history;
    std::string dir = history.substr(0, history.size() - name.size());
    // the stem in the history's own case: DRILLLOG.DAT beside DRILLQ.DAT, as a DOS disk has them
    bool upper = std::isupper(static_cast<unsigned char>(name[0])) != 0;
    // What follows the stem is kept as typed: class/DRILLLOG-aki.DAT gives class/DRILLQ-aki.DAT.
    return dir + (upper ? "DRILLQ" : "drillq") + name.substr(HistoryStem.size());
}

LogInputs expandInputs(const std::vector<std::string>& args, InputKind kind) {
    LogInputs in;
    for (const auto& arg : args) {
        // Decided by the name before the disk is asked, so even a folder whose name ends in .tk
        // counts as a problem file.
        if (endsWithNoCase(arg, ".tk")) {
            in.drills.push_back(arg);
        } else if (isFolder(arg)) {
            expandFolder(arg, kind, in);
        } else {
            in.files.push_back({kind == InputKind::Questions ? questionFileFor(arg) : arg, {}});
        }
    }
    // Runs after the loop because it needs the question files of all the arguments.
    if (kind == InputKind::Questions) drillsBeside(in);
    return in;
}

std::string learnerOf(const std::string& path) {
    std::string name = fileNameOf(path);
    std::string stem = endsWithNoCase(name, ".dat") ? name.substr(0, name.size() - 4) : name;
    // "drilllog-aki (1)", "drilllog-aki(2)": a browser's name for a second download
    if (std::size_t open = stem.rfind('('); open != std::string::npos && stem.back() == ')' && open + 2 < stem.size() &&
                                            std::all_of(stem.begin() + static_cast<std::ptrdiff_t>(open) + 1,
                                                        stem.end() - 1, [](char c) { return c >= '0' && c <= '9'; })) {
        // For "drilllog-aki (1)" the bracket is at 13 of 16 characters; erasing from there leaves
        // a trailing space, which the loop removes. Empty brackets "()" do not pass the test and
        // stay in the name.
        stem.erase(open);
        while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    }
    std::string learner = stem;
    for (std::string_view prefix : {HistoryStem, QuestionStem}) {
        // The stem is compared after the download number is gone, so "drilllog (1).dat" also takes
        // its folder's name.
        if (lower(stem) == prefix) {
            // the folder's name: class/aki/drilllog.dat is aki's, ./drilllog.dat this folder's
            std::error_code ec;
            fs::path dir = fs::absolute(platform::pathFromText(path), ec).parent_path();
            learner = ec ? stem : platform::textFromPath(dir.filename());
            // A file directly in the root has no folder name; the stem stands in for it.
            if (learner.empty()) learner = stem;
        } else if (startsWithNoCase(stem, std::string(prefix) + "-") && stem.size() > prefix.size() + 1) {
            learner = stem.substr(prefix.size() + 1);
        }
    }
    // bytes that are not UTF-8 (a folder named in another encoding) show as '?'
    return withoutControls(text::convertLossy(learner, text::Encoding::Utf8, text::Encoding::Utf8));
}

}  // namespace tvk::app

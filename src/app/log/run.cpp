/*
 * Opens the history files in turn and passes their records one at a time through a LogRun, with
 * results going to out and complaints to err. CSV rows and the per-file blocks leave as each file
 * is read; the per-drill and per-day views add up over all files and are printed by finish. A file
 * that fails sets the status to 2 and the loop goes on to the next.
 */
#include "app/log/run.h"

#include <utility>
#include <vector>

#include "app/common/file_reason.h"
#include "app/log/csv.h"
#include "app/log/label_text.h"
#include "app/log/summary.h"
#include "engine/history.h"
#include "engine/history_reader.h"
#include "machine/dos_services.h"

namespace tvk::app {

namespace {

// Everything the chosen view gathers while the files stream past.
struct LogRun {
    const LogCommandLine& line;
    const LogStyle& style;
    const LogSink& out;
    // Filled only in the view by label; the view by file uses a fresh table in each read.
    DrillTable drills;
    DayTable days;
    DamagedLines damaged;
    LabelCache labels;

    void read(const std::string& path, platform::DosFile& file) {
        DrillTable ownDrills;
        // Without this, a file starting in January after one that ended in December would be
        // counted in the following year.
        days.startFile();
        engine::readHistory(file, [&](const engine::HistoryRecord& run) {
            // A malformed record is only counted, in every view, so its label and numbers reach no
            // row or total.
            if (!run.wellFormed) {
                damaged.add(path, run.lineNumber);
            } else if (line.csv) {
                std::string row = csvRow(path, run, labels(run.label));
                out(line.spreadsheet ? withCrLf(std::move(row)) : row);
            } else if (line.by == LogGrouping::Day) {
                days.add(run);
            } else {
                (line.by == LogGrouping::File ? ownDrills : drills).add(run);
            }
        });
        // ownDrills ends with this call, so its block is printed now. A file without usable runs
        // still gets its heading and the no-runs line.
        if (!line.csv && line.by == LogGrouping::File) {
            out(fileHeading(path, style));
            printDrills(ownDrills, "  ");
        }
    }

    void printDrills(const DrillTable& table, const char* indent) const {
        if (table.drills().empty()) out(indent + noRunsLine(style));
        for (const auto& drill : table.drills()) out(drillBlock(drill, style, indent));
    }

    // For CSV the damage goes to err, and only if there is some, so that out carries nothing but
    // the header and rows. The other views close with the damage line on out.
    void finish(const LogSink& err) const {
        if (line.csv) {
            if (damaged.count() > 0) err(damagedLine(damaged, style));
            return;
        }
        if (line.by == LogGrouping::Label) printDrills(drills, "");
        if (line.by == LogGrouping::Day) out(dayLines(days, style));
        out(damagedLine(damaged, style));
    }
};

// Names are found as the drill finds them, so several files named alike leave none taken.
std::string whyNotOpened(const std::string& path) {
    // Fewer than two names alike means the case of letters is not the cause, and whyUnreadable
    // gives the reason instead.
    std::vector<std::string> alike = machine::findDosName(path).alike;
    if (alike.size() < 2) return whyUnreadable(path);
    std::string names;
    for (const auto& name : alike) names += (names.empty() ? "" : ", ") + name;
    return "大文字と小文字だけが違う名前が複数ある (several names differ only in case: " + names + ")";
}

}  // namespace

int runLog(const LogCommandLine& line, const LogStyle& style, const LogSink& out, const LogSink& err) {
    // The empty braces are drills, days, damaged and labels, in the order the fields are declared.
    LogRun log{line, style, out, {}, {}, {}, {}};
    // The default file is tried before anything is written; the result is only tested here, and
    // the loop below opens the file again.
    if (line.files.empty() && !engine::openHistory(engine::HistoryFileName)) {
        // nothing else would be true to say: no runs, no damaged lines, no header
        platform::DosName found = machine::findDosName(engine::HistoryFileName);
        // A name found, or several alike, means a history exists but did not open; otherwise there
        // is none here.
        std::string why =
            found.found || found.alike.size() > 1
                ? std::string(engine::HistoryFileName) + ": " + style.text(whyNotOpened(found.name))
                : style.text("ここには学習記録がない (no history here: no drilllog.dat in this directory)");
        err("tvk-log: " + why + "\n");
        return 2;
    }
    std::vector<std::string> files = line.files;
    if (files.empty()) files.push_back(engine::HistoryFileName);
    int status = 0;
    bool opened = false;
    for (const auto& typed : files) {
        auto file = engine::openHistory(typed.c_str());
        if (!file) {
            err("tvk-log: " + typed + ": " + style.text(whyNotOpened(typed)) + "\n");
            status = 2;
            continue;
        }
        // The header waits for the first file that opens: it comes once, ahead of the rows, and
        // the byte-order mark is the first thing written.
        if (!opened && line.spreadsheet) out(Utf8Bom + withCrLf(CsvHeader));
        else if (!opened && line.csv) out(CsvHeader);
        opened = true;
        // runs are shown under the name of the file they are in, DRILLLOG.DAT for drilllog.dat
        std::string path = machine::findDosName(typed).name;
        log.read(path, *file);
        // Asked only after reading; rows already written and runs already counted before the
        // failure stay in the view.
        if (machine::fileError(*file)) {
            err("tvk-log: " + path + ": " + style.text("読み終える前に読めなくなった (a read failed before the end)") +
                "\n");
            status = 2;
        }
    }
    if (opened) log.finish(err);
    return status;
}

}  // namespace tvk::app

/*
 * Carries out one tvk-log command: finds the inputs, streams each file through the engine's reader
 * and sends the chosen view to the sinks. LogRun::read either writes a run at once or adds it to
 * the table its view needs, and finish prints what can be known only after the last file. A file
 * that cannot be used gives a message and status 2, while the remaining files are still read.
 */
#include "app/log/run.h"

#include <optional>
#include <utility>
#include <vector>

#include "app/common/file_reason.h"
#include "app/log/csv.h"
#include "app/log/inputs.h"
#include "app/log/label_text.h"
#include "app/log/learners.h"
#include "app/log/questions.h"
#include "app/log/summary.h"
#include "app/log/table_views.h"
#include "app/log/workbook.h"
#include "engine/history.h"
#include "engine/history_reader.h"
#include "engine/question_log.h"
#include "engine/question_reader.h"
#include "machine/dos_services.h"

namespace tvk::app {

namespace {

bool questionView(const LogCommandLine& line) { return line.by == LogGrouping::Question; }
bool learnerView(const LogCommandLine& line) { return line.by == LogGrouping::Learner; }
bool tableView(const LogCommandLine& line) { return learnerView(line) || questionView(line); }

// Everything the chosen view gathers while the files stream past.
struct LogRun {
    const LogCommandLine& line;
    const LogStyle& style;
    const LogSink& out;
    DrillTable drills;
    DayTable days;
    DamagedLines damaged;
    LabelCache labels;
    LearnerTable learners;
    QuestionTable questions;
    std::optional<Workbook> runBook;  // --spreadsheet of the runs one by one

    // Called once per opened file. A malformed record goes to the damaged lines under its file and
    // line number and reaches no table.
    void read(const std::string& path, platform::DosFile& file) {
        if (questionView(line)) {
            // Comes before the reader starts, because questions.add files each run under the
            // learner set here.
            questions.startFile(learnerOf(path));
            engine::readQuestions(file, [&](const engine::QuestionRecord& run) {
                if (!run.wellFormed) damaged.add(path, run.lineNumber);
                else questions.add(run);
            });
            return;
        }
        // Lives for this one file, so grouping by file starts from nothing each time; `drills`
        // gathers over all files.
        DrillTable ownDrills;
        days.startFile();
        // LearnerTable::add drops runs while no learner is set, so this too must precede the
        // reading.
        if (learnerView(line)) learners.startFile(learnerOf(path));
        engine::readHistory(file, [&](const engine::HistoryRecord& run) {
            if (!run.wellFormed) {
                damaged.add(path, run.lineNumber);
            } else if (learnerView(line)) {
                learners.add(run);
            } else if (runBook) {
                // Tested before line.csv, which may be set along with --spreadsheet; a run must
                // become a row of the workbook and not a line of text.
                runBook->addRow(runCells(path, run, labels(run.label)));
            } else if (line.csv) {
                out(csvRow(path, run, labels(run.label)));
            } else if (line.by == LogGrouping::Day) {
                days.add(run);
            } else {
                (line.by == LogGrouping::File ? ownDrills : drills).add(run);
            }
        });
        // A file's figures are complete only here, after its last run.
        if (!line.csv && line.by == LogGrouping::File) {
            out(fileHeading(path, style));
            printDrills(ownDrills, "  ");
        }
    }

    void printDrills(const DrillTable& table, const char* indent) const {
        if (table.drills().empty()) out(indent + noRunsLine(style));
        for (const auto& drill : table.drills()) out(drillBlock(drill, style, indent));
    }

    // The workbook's pieces to the sink a megabyte at a time: its rows are not copied whole.
    Workbook::Sink workbookSink() const {
        // The function refers to this LogRun and must not outlive it. A piece of 2.5 MiB goes out
        // as 1, 1 and 0.5 MiB.
        return [this](std::string_view piece) {
            constexpr std::size_t Chunk = std::size_t{1} << 20;
            for (std::size_t at = 0; at < piece.size(); at += Chunk) out(std::string(piece.substr(at, Chunk)));
        };
    }

    // One set of cells serves both forms: the workbook also needs to know which columns are
    // numeric, CSV does not.
    void printTable(const TableCells& cells, const char* sheet) const {
        if (line.spreadsheet) {
            Workbook book(cells.header, cells.numeric);
            for (const auto& row : cells.rows) book.addRow(row);
            book.write(sheet, workbookSink());
            return;
        }
        out(csvLine(cells.header));
        for (const auto& row : cells.rows) out(csvLine(row));
    }

    void finish(const LogSink& err) const {
        // For CSV and workbooks the damaged lines go to the error sink, so that the output holds
        // nothing but data. The workbook branches are inside this test, so --spreadsheet depends
        // on csv being set as well.
        if (line.csv) {
            if (learnerView(line)) printTable(learnerCells(learners), "learners");
            else if (questionView(line)) printTable(questionCells(questions.drills()), "questions");
            else if (runBook) runBook->write("runs", workbookSink());
            if (damaged.count() > 0) err(damagedLine(damaged, style));
            return;
        }
        // In the plain view the damage line is part of the output and is written even when the
        // count is zero.
        if (line.by == LogGrouping::Label) printDrills(drills, "");
        if (line.by == LogGrouping::Day) out(dayLines(days, style));
        if (learnerView(line)) out(learnerLines(learners, style));
        if (questionView(line)) out(questionLines(questions.drills(), style));
        out(damagedLine(damaged, style));
    }
};

// Names are found as the drill finds them, so several files named alike leave none taken.
std::string whyNotOpened(const std::string& path) {
    // Two or more names that differ in case are a reason of their own: the file exists, but the
    // lookup cannot choose one.
    std::vector<std::string> alike = machine::findDosName(path).alike;
    if (alike.size() < 2) return whyUnreadable(path);
    std::string names;
    for (const auto& name : alike) names += (names.empty() ? "" : ", ") + name;
    return "大文字と小文字だけが違う名前が複数ある (several names differ only in case: " + names + ")";
}

}  // namespace

int runLog(const LogCommandLine& line, const LogStyle& style, const LogSink& out, const LogSink& err) {
    // Filled by position: three references, then seven empty members. A member added to LogRun
    // needs its place here, and line, style and out must outlive it.
    LogRun log{line, style, out, {}, {}, {}, {}, {}, {}, {}};
    // Tables build their own workbook in printTable, so this one is for single runs.
    if (line.spreadsheet && !tableView(line)) log.runBook.emplace(runHeader(), runNumeric());
    const char* here = questionView(line) ? engine::QuestionFileName : engine::HistoryFileName;
    // With no files named, the current directory's own file is tried first. The handle opened for
    // this test is dropped at once, and the loop below opens the file again.
    if (line.files.empty() && !engine::openHistory(here)) {
        // nothing else would be true to say: no runs, no damaged lines, no header
        platform::DosName found = machine::findDosName(here);
        // Tells a file that is there but cannot be opened, or is ambiguous, from one that does not
        // exist.
        std::string why =
            found.found || found.alike.size() > 1 ? std::string(here) + ": " + style.text(whyNotOpened(found.name))
            : questionView(line)
                ? style.text(
                      "ここには問題ごとの記録がない (no question records here: no drillq.dat in "
                      "this directory)")
                : style.text("ここには学習記録がない (no history here: no drilllog.dat in this directory)");
        err("tvk-log: " + why + "\n");
        return 2;
    }
    std::vector<std::string> args = line.files;
    if (args.empty()) args.push_back(here);
    LogInputs inputs = expandInputs(args, questionView(line) ? InputKind::Questions : InputKind::History);
    int status = 0;
    if (questionView(line)) {
        // A problem file that gives no text is passed over; its drill is then shown without one.
        for (const auto& drill : inputs.drills)
            if (auto text = readDrillText(drill)) log.questions.addDrill(std::move(*text));
    } else {
        for (const auto& drill : inputs.drills) {
            err("tvk-log: " + drill + ": " +
                style.text("問題ファイルは --by question で使う (a problem file: for --by question)") + "\n");
            // The histories named beside it are still read, but the exit status tells that
            // something was left out.
            status = 2;
        }
    }
    bool opened = false;
    for (const auto& [typed, error] : inputs.files) {
        // expandInputs left a reason instead of a path, so there is nothing to open.
        if (!error.empty()) {
            err("tvk-log: " + style.text(error) + "\n");
            status = 2;
            continue;
        }
        auto file = engine::openHistory(typed.c_str());
        if (!file) {
            err("tvk-log: " + typed + ": " + style.text(whyNotOpened(typed)) + "\n");
            status = 2;
            continue;
        }
        // Written once, and not before a file has opened: if all of them fail, the output stays
        // empty without a lone header.
        if (!opened && line.csv && !line.spreadsheet && !tableView(line)) out(CsvHeader);
        opened = true;
        // runs are shown under the name of the file they are in, DRILLLOG.DAT for drilllog.dat
        std::string path = machine::findDosName(typed).name;
        log.read(path, *file);
        // Asked after reading, since a failed read otherwise looks like the end of the file. The
        // runs read up to there stay in the view.
        if (machine::fileError(*file)) {
            err("tvk-log: " + path + ": " + style.text("読み終える前に読めなくなった (a read failed before the end)") +
                "\n");
            status = 2;
        }
    }
    // With no file opened, totals and "no runs" lines would mislead; the messages above have said
    // why.
    if (opened) log.finish(err);
    return status;
}

}  // namespace tvk::app

// tvk-log's reading of the page's history, for the page's history panel: the view, the count
// of runs and the records an imported file adds.
#include <emscripten.h>

#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "app/common/locale_text.h"
#include "app/common/quiet_host.h"
#include "app/log/history_import.h"
#include "app/log/run.h"
#include "engine/history.h"
#include "engine/question_log.h"
#include "platform/pc.h"

namespace {

std::string fileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string logView(const char* path, tvk::app::LogGrouping by) {
    using namespace tvk;
    std::string text;
    try {
        app::QuietHost host;
        platform::Pc pc(host);
        platform::PcInstall install(pc);
        app::LocaleText locale;
        app::LogStyle style{locale, false, true};
        app::LogCommandLine line;
        line.files = {path};
        line.by = by;
        auto out = [&](const std::string& s) { text += s; };
        app::runLog(line, style, out, out);
    } catch (const std::exception& e) {
        text += std::string("tvk-log: ") + e.what() + "\n";
    }
    return text;
}

}  // namespace

// The runs per drill in the history file at `path` (time, accuracy, speed, the chart over the
// runs), as tvk-log shows them, in UTF-8. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tvk_history_view(const char* path) {
    static std::string text;
    text = logView(path, tvk::app::LogGrouping::Label);
    return text.c_str();
}

// Each question of each drill in the question file at `path` (drillq.dat): the runs that
// missed it and the wrong choices picked most, as tvk-log --by question shows them, the
// questions' text from the .TK files beside it. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tvk_question_view(const char* path) {
    static std::string text;
    text = logView(path, tvk::app::LogGrouping::Question);
    return text.c_str();
}

// The runs the history file at `path` holds, as tvk-log counts them.
extern "C" EMSCRIPTEN_KEEPALIVE double tvk_history_runs(const char* path) {
    return static_cast<double>(tvk::app::countRuns(fileBytes(path)));
}

// The records of the file at `from` (named `name` in the messages) that can join the
// learner's files, a history's records or a question file's lines as it holds, written to
// `to`; returns the message for the learner in UTF-8, its first line the file they join
// (drilllog.dat or drillq.dat), a space and the number of records added. Valid until the next
// call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tvk_history_import(const char* from, const char* name, const char* to) {
    using namespace tvk;
    static std::string report;
    app::ImportedRecords imported = app::importHistoryFile(fileBytes(from), name);
    std::ofstream(to, std::ios::binary) << imported.records;
    app::LocaleText locale;
    const char* joins =
        imported.kind == app::ImportedKind::Questions ? engine::QuestionFileName : engine::HistoryFileName;
    report = std::string(joins) + " " + std::to_string(imported.added) + "\n" +
             app::importReport(imported, {locale, false, true});
    return report.c_str();
}

#pragma once
// One fuzz case of a whole drill: the bytes as a problem file, loaded and checked as the
// loader case does; a file that loads is then drilled from the command line on the scripted
// host, every blank answered with its answer key (a wrong pick first where the input's
// length is odd), then ESC held. The run must end with a status, the screen stay sound and
// a history record, if one is written, read back as the numbers of the run.
// Shared by the fuzz target and the test that replays its finds.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/blank_list.h"
#include "engine/drill_main.h"
#include "engine/history.h"
#include "engine/problem_file.h"
#include "engine/run_totals.h"
#include "host/script/script_host.h"
#include "screen/drill_state.h"
#include "screen/progress_bar.h"
#include "support/emulated_pc.h"
#include "support/fuzz_console.h"
#include "support/fuzz_loader.h"

namespace tvk::test {

namespace fuzz_drill_detail {

// The answer keys of every question, in the order the drill asks them the first time.
inline std::vector<std::vector<int>> answerKeys(int count) {
    using screen::storeCursor;
    const auto delimiter = static_cast<unsigned char>(screen::delimiterChar);
    std::vector<std::vector<int>> keys;
    for (int n = 1; n <= count; ++n) {
        engine::seekQuestion(n);
        engine::BlankList blanks;
        int line = 0;
        while (storeCursor[1] != delimiter) {
            engine::findBlanks(screen::recordText(storeCursor), *storeCursor - 2, line++, blanks);
            storeCursor = screen::nextRecord(storeCursor);
        }
        std::vector<int> q;
        for (std::size_t e = 0; e < blanks.size(); e += 2) q.push_back(engine::answerKeyFor(static_cast<int>(e)));
        keys.push_back(q);
    }
    return keys;
}

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace fuzz_drill_detail

inline std::string runDrillCase(const std::filesystem::path& dir, std::string_view bytes) {
    using namespace fuzz_drill_detail;
    std::filesystem::remove(dir / engine::HistoryFileName);
    std::vector<std::vector<int>> keys;
    std::string option;
    int count = 0;
    bool loads = true;
    {
        EmulatedPc probe;
        probe.pc->files().setBaseDirectory(dir);
        std::string fault = runLoaderCase(probe, dir, bytes, &count);
        if (!fault.empty()) return fault;
        if (count == 0) return "";
        keys = answerKeys(count);
        if (screen::delimiterChar != '#') option = std::string("-A") + static_cast<char>(screen::delimiterChar);
        // an option byte of 0x80 or above is negative and matches no line: nothing loads then
        loads = screen::delimiterChar < 0x80;
    }

    const std::uint16_t mode = bytes.size() % 4 < 2 ? platform::PcAtBit : platform::Pc98Bit;
    const bool wrongFirst = bytes.size() % 2 == 1;
    EmulatedPc emu(mode, bytes.size() % 8 < 6);
    emu.pc->files().setBaseDirectory(dir);
    std::ofstream(dir / "Q.TK", std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    auto& script = emu.host;
    for (const auto& q : keys) {
        for (std::size_t e = 0; e < q.size(); ++e) {
            if (wrongFirst && e == 0) script.key(q[e] == '1' ? '2' : '1');
            script.key(static_cast<std::uint8_t>(q[e]));
        }
    }
    script.key('\r').escDown().pauseFrames(120).key('\r').escUp().key('\r');

    // The file named as learners name it: exactly, in another case, with its extension, by
    // an absolute path; each must open Q.TK.
    const std::string names[] = {"Q", "q", "Q.TK", "q.tk", (dir / "Q").string(), (dir / "q.Tk").string()};
    std::vector<std::string> args = {"tvk", names[bytes.size() / 8 % std::size(names)]};
    if (!option.empty()) args.push_back(option);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int status;
    try {
        status = engine::drillMain(static_cast<int>(args.size()), argv.data());
    } catch (const host::ScriptExhausted&) {
        status = -1;  // a blank whose answer no key reaches: the drill waits on, as it should
    }
    if (status != 0 && status != 1 && status != -1) return "exit status " + std::to_string(status);
    // the empty bar is drawn once the file has loaded (the screen cannot tell: a file may hold
    // the text of the open error itself)
    if (loads && screen::progressCount != count) return "Q.TK did not open as " + args[1];
    std::string screenFault = checkTextScreen(emu.pc->screen());
    if (!screenFault.empty()) return "after the drill: " + screenFault;

    std::string history = slurp(dir / engine::HistoryFileName);
    if (!history.empty()) {
        if (status != 0) return "a history record from a run that did not complete";
        if (history.size() < 36 || !history.ends_with("\r\n") || history.find('\n') != history.size() - 1)
            return "the history record is not one CR LF line";
        engine::HistorySums sums = engine::sumHistoryText(history);
        auto field = [](int v) { return std::clamp(v, 0, 999); };
        if (sums.totalSeconds != field(engine::totalSeconds) || sums.rightCount != field(engine::rightCount) ||
            sums.wrongCount != field(engine::wrongCount))
            return "the history record does not read back as the run's numbers";
    }
    return "";
}

}  // namespace tvk::test

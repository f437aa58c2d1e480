#include "engine/start_up.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/drill_options.h"
#include "machine/console_output.h"
#include "machine/kit.h"
#include "machine/machine_mode.h"
#include "machine/sjis.h"
#include "screen/drill_state.h"
#include "screen/frame_wait.h"

namespace tvk::engine {

using namespace machine;
using namespace screen;

FileHandle problemFile;
std::string installedDefaultFile;
ProblemFileFault problemFileFault;
std::string problemFileName;

namespace {
constexpr const char* Extension = ".TK";
constexpr const char* OpenErrorBlank = "                                                      ";  // 54 spaces

void endFrameSyncForMachine() {
    if (MachineMode & PcAtBit) at::endFrameSync();
    else pc98::endFrameSync();
}

// None of several names that differ only in case was taken: the learner is told which.
void showAlikeNames(const std::vector<std::string>& alike) {
    if (alike.size() < 2) return;
    std::string text = sjis("大文字小文字だけ違うファイルが複数:");
    for (const auto& name : alike) text += " " + screenName(name);
    dosPrintf("\x1b[%d;%dH%s", 21, 10, std::string(sjisFit(text, 70)).c_str());
}

// A file that is there but cannot be read: the learner is told why, not to check the name.
void showUnusableFile(const std::string& shown, const std::string& name, int error) {
    FileReason why = fileOpenReason(error);
    std::string text = shown + sjis(" を開けません: ") + sjis(why.japanese) + " (" + why.english + ")";
    dosPrintf("\x1b[%d;%dH%s", 20, 10, std::string(sjisFit(text, 70)).c_str());
    problemFileFault = {name, error};
}

int openDefaultFile() {
    // The current directory's file, as on DOS; without one, the sample installed with tvk,
    // named under the usage line so that the learner knows which file this is.
    platform::DosName found = findDosName(DefaultFile);
    problemFile = fileOpen(found.name.c_str(), "rb");
    int error = fileErrno();  // the current directory's, which the message is about
    std::string installed;
    if (!problemFile && !installedDefaultFile.empty()) {
        problemFile = fileOpen(installedDefaultFile.c_str(), "rb");
        if (problemFile) installed = "(" + screenName(installedDefaultFile) + ")";
    }
    dosPrintf("\x1b[%d;%dH%s", 11, 10, sjis("引き数で問題ファイルを指定できます"));
    dosPrintf("\x1b[%d;%dH%s", 13, 10, sjis("例: TVK K3T1(cr)    ('漢字検定３級問１'形式の問題の意味のファイル名)"));
    dosPrintf("\x1b[%d;%dH%s", 14, 10, sjis("                    (拡張子は '.TK'に固定です)"));
    dosPrintf("\x1b[%d;%dH%s", 15, 10, sjis("                    (問題ファイルのｻﾌﾞﾃﾞｨﾚｸﾄﾘは自由に設定できます)"));
    dosPrintf("\x1b[%d;%dH%s", 20, 10, sjis("RENSYU00.TK ファイルを使用します。 CRを押して下さい!"));
    if (!installed.empty()) dosPrintf("\x1b[%d;%dH%s", 21, 10, installed.c_str());
    readKey();
    if (problemFile) {
        problemFileName = installed.empty() ? found.name : installedDefaultFile;
        return 1;
    }
    dosPrintf("\x1b[%d;%dH%s", 20, 10, OpenErrorBlank);
    if (fileNameMissing(error))
        dosPrintf("\x1b[%d;%dH%s", 20, 10,
                  sjis("RENSYU00.TK ファイルオープンエラー!  ファイルがあるか確認して下さい!"));
    else showUnusableFile(screenName(found.name), found.name, error);
    showAlikeNames(found.alike);
    endFrameSyncForMachine();
    readKey();
    return 0;
}

int openNamedFile(const char* name) {
    platform::DosName found = findDosName(name, Extension);
    problemFile = fileOpen(found.name.c_str(), "rb");
    // the name as typed, in the screen's encoding
    std::string shown = screenName(name);
    if (!problemFile) {
        int error = fileErrno();
        dosPrintf("\x1b[%d;%dH%s", 20, 10, OpenErrorBlank);
        if (fileNameMissing(error)) {
            dosPrintf("\x1b[%d;%dH%s", 20, 10, shown.c_str());
            putString(sjis(" ファイルオープンエラー!  ファイル名を確認して下さい!"));
        } else {
            showUnusableFile(shown, found.name, error);
        }
        showAlikeNames(found.alike);
        endFrameSyncForMachine();
        readKey();
        return 0;
    }
    problemFileName = found.name;
    dosPrintf("\x1b[%d;%dH%s", 21, 12, shown.c_str());
    putString(sjis(" ファイルを使用します"));
    screen::waitFrames(20);
    return 1;
}

void readOptions(int argc, char** argv, int first) {
    for (int i = first; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] != '-' && arg[0] != '/') continue;
        if (arg[1] == '\0') continue;  // a lone "-" has no value byte to read
        setDrillOption(arg[1], optionValue(arg[2]));
    }
}
// On this system "/" also begins an absolute path. A first argument that is a path is the
// file's name, not an option: it holds a "/" after its first byte (but is longer than an
// option such as "/A/"), or it names a file once ".TK" is added.
bool isPath(const char* arg) {
    std::string_view a(arg);
    return (a.size() > 3 && a.find('/', 1) != a.npos) || findDosName(a, Extension).found;
}
}  // namespace

int startUp(int argc, char** argv) {
    detectMachine();
    if (MachineMode & PcAtBit) at::startFrameSync();
    else pc98::startFrameSync();
    clearScreen();

    bool named = argc >= 2 && isPath(argv[1]);
    bool usage = argc <= 1 || (argc == 2 && !named && (argv[1][0] == '-' || argv[1][0] == '/'));
    int result = usage ? openDefaultFile() : openNamedFile(argv[1]);
    readOptions(argc, argv, named ? 2 : 1);
    return result;
}

void resetStartUp() {
    problemFile.reset();
    problemFileFault = {};
    problemFileName.clear();
}

}  // namespace tvk::engine

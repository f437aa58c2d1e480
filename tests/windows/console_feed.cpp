// Starts a program in this console and types into it what the test asks, as input records
// written with WriteConsoleInputW: keys down and up apart, ESC held and released, clicks in
// cells. The test appends commands to a file, one a line; this reads each as it comes:
//   key TEXT      each character pressed and released (TEXT in UTF-8)
//   enter
//   esc down|repeat|up
//   click ROW COL (0-based cells of the window; the pointer moves there first)
//   ctrl-c
//   sleep MS      before the next command
// Usage: tvk_console_feed COMMANDS PROGRAM [ARG...]; ends with the program's exit status.
#include <windows.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

HANDLE input = INVALID_HANDLE_VALUE;

void put(const INPUT_RECORD& r) {
    DWORD written = 0;
    WriteConsoleInputW(input, &r, 1, &written);
}

INPUT_RECORD keyRecord(bool down, WORD vk, wchar_t ch) {
    INPUT_RECORD r{};
    r.EventType = KEY_EVENT;
    r.Event.KeyEvent.bKeyDown = down;
    r.Event.KeyEvent.wRepeatCount = 1;
    r.Event.KeyEvent.wVirtualKeyCode = vk;
    r.Event.KeyEvent.wVirtualScanCode = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    r.Event.KeyEvent.uChar.UnicodeChar = ch;
    return r;
}

void press(WORD vk, wchar_t ch) {
    put(keyRecord(true, vk, ch));
    put(keyRecord(false, vk, ch));
}

INPUT_RECORD mouseRecord(int row, int col, DWORD buttons, DWORD flags) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info);
    INPUT_RECORD r{};
    r.EventType = MOUSE_EVENT;
    r.Event.MouseEvent.dwMousePosition = COORD{static_cast<SHORT>(col), static_cast<SHORT>(info.srWindow.Top + row)};
    r.Event.MouseEvent.dwButtonState = buttons;
    r.Event.MouseEvent.dwEventFlags = flags;
    return r;
}

std::wstring wide(const std::string& utf8) {
    std::wstring w(utf8.size(), L'\0');
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(),
                                static_cast<int>(w.size()));
    w.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return w;
}

void run(const std::string& line) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb == "key") {
        std::string text = line.substr(line.find(' ') + 1);
        for (wchar_t ch : wide(text)) {
            SHORT scan = VkKeyScanW(ch);
            press(scan == -1 ? 0 : static_cast<WORD>(scan & 0xFF), ch);
        }
    } else if (verb == "enter") {
        press(VK_RETURN, L'\r');
    } else if (verb == "esc") {
        std::string how;
        in >> how;
        put(keyRecord(how != "up", VK_ESCAPE, 0x1B));
    } else if (verb == "click") {
        int row = 0, col = 0;
        in >> row >> col;
        put(mouseRecord(row, col, 0, MOUSE_MOVED));
        put(mouseRecord(row, col, FROM_LEFT_1ST_BUTTON_PRESSED, 0));
        Sleep(30);
        put(mouseRecord(row, col, 0, 0));
    } else if (verb == "sleep") {
        int ms = 0;
        in >> ms;
        Sleep(static_cast<DWORD>(ms));
    } else if (verb == "ctrl-c") {
        GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    } else if (!verb.empty()) {
        std::fprintf(stderr, "tvk_console_feed: unknown command: %s\n", line.c_str());
    }
}

// The commands written since the last look, whole lines only.
std::vector<std::string> newLines(HANDLE file, std::string& pending) {
    std::vector<std::string> lines;
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(file, buf, sizeof buf, &n, nullptr) && n > 0) pending.append(buf, n);
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
        lines.push_back(pending.substr(0, end));
        pending.erase(0, end + 1);
    }
    return lines;
}

BOOL WINAPI ignore(DWORD) { return TRUE; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tvk_console_feed COMMANDS PROGRAM [ARG...]\n");
        return 2;
    }
    input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, 0, nullptr);
    HANDLE commands = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_ALWAYS, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE || commands == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "tvk_console_feed: no console or no command file\n");
        return 2;
    }
    std::wstring commandLine;
    for (int i = 2; i < argc; ++i) {
        if (i > 2) commandLine += L' ';
        commandLine += L'"';
        commandLine += argv[i];
        commandLine += L'"';
    }
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // the program ends with this one, should the test kill it
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job) SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr, &si,
                        &pi)) {
        std::fprintf(stderr, "tvk_console_feed: cannot start the program (%lu)\n", GetLastError());
        return 2;
    }
    if (job) AssignProcessToJobObject(job, pi.hProcess);
    ResumeThread(pi.hThread);
    SetConsoleCtrlHandler(ignore, TRUE);  // a Ctrl-C is for the program
    std::string pending;
    while (WaitForSingleObject(pi.hProcess, 10) == WAIT_TIMEOUT)
        for (const std::string& line : newLines(commands, pending)) run(line);
    DWORD status = 0;
    GetExitCodeProcess(pi.hProcess, &status);
    return static_cast<int>(status);
}

/*
 * Checks that ConsoleOutput writes a whole frame and reports a console that has gone, with a pipe
 * standing in for the console, and that console control events map to signal numbers. The large
 * frame is read by a second thread, so that a full pipe cannot hold up write() for good.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "host/console/console_ctrl.h"
#include "host/console/console_output.h"

namespace tvk::host {
namespace {

// A pipe in place of the console: what the sink writes, and whether it notices the end.
struct Pipe {
    HANDLE read = nullptr, write = nullptr;
    Pipe() { CreatePipe(&read, &write, nullptr, 1 << 20); }
    ~Pipe() {
        if (read) CloseHandle(read);
        if (write) CloseHandle(write);
    }
    // ReadFile may give fewer bytes than asked, so it is called until n have come. If the pipe
    // ends or fails first, the shorter text is returned.
    std::string drain(std::size_t n) {
        std::string out(n, '\0');
        std::size_t got = 0;
        while (got < n) {
            DWORD k = 0;
            if (!ReadFile(read, out.data() + got, static_cast<DWORD>(n - got), &k, nullptr) || k == 0) break;
            got += k;
        }
        out.resize(got);
        return out;
    }
};

TEST(ConsoleOutput, WritesEveryByteOfALargeFrame) {
    Pipe p;
    std::string frame;
    for (int i = 0; i < 5000; ++i) frame += "\x1b[" + std::to_string(i % 25 + 1) + ";1H\xE6\x97\xA5";
    std::string got;
    std::thread reader([&] { got = p.drain(frame.size()); });
    EXPECT_TRUE(ConsoleOutput(p.write).write(frame));
    // got belongs to the reader thread until the join, so it is compared only after it.
    reader.join();
    EXPECT_EQ(got, frame);
}

TEST(ConsoleOutput, AConsoleGoneIsTold) {
    Pipe p;
    CloseHandle(p.read);
    // Cleared so that the destructor does not close the handle a second time.
    p.read = nullptr;
    EXPECT_FALSE(ConsoleOutput(p.write).write("\x1b[H"));
}

TEST(ConsoleCtrl, EventsEndAsTheSignalsDoOnLinux) {
    // 128 + these: 130 Ctrl-C, 131 Ctrl-Break (Ctrl-\), 129 the window closed, 143 logoff
    EXPECT_EQ(console_ctrl::signalFor(CTRL_C_EVENT), 2);
    EXPECT_EQ(console_ctrl::signalFor(CTRL_BREAK_EVENT), 3);
    EXPECT_EQ(console_ctrl::signalFor(CTRL_CLOSE_EVENT), 1);
    EXPECT_EQ(console_ctrl::signalFor(CTRL_LOGOFF_EVENT), 15);
    EXPECT_EQ(console_ctrl::signalFor(CTRL_SHUTDOWN_EVENT), 15);
}

}  // namespace
}  // namespace tvk::host

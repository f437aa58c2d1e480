// The terminal host over a socket pair: tvk on one end, the test playing the terminal on the
// other, as a terminal's bytes and replies reach it.
#include "host/terminal/terminal_device.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "platform/pc.h"

namespace tvk::host {
namespace {

class TerminalHostOverSocket : public ::testing::Test {
protected:
    void SetUp() override {
        std::signal(SIGPIPE, SIG_IGN);  // a hung-up terminal is an error to write to, as a tty's EIO
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds_), 0);
        auto sound = openSoundOutput("off", [] {});
        host_ = openTerminalHost(TerminalSide{fds_[0], fds_[0], "UTF-8", false}, HostSettings{}, std::move(sound));
        pc_ = std::make_unique<platform::Pc>(*host_);
    }
    void TearDown() override {
        pc_.reset();
        host_.reset();
        for (int fd : fds_)
            if (fd >= 0) ::close(fd);
    }

    // What tvk wrote to the terminal so far.
    std::string screen() {
        std::string out;
        char buf[4096];
        pollfd p{fds_[1], POLLIN, 0};
        while (::poll(&p, 1, 20) > 0) {
            ssize_t n = ::read(fds_[1], buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, static_cast<std::size_t>(n));
        }
        return out;
    }
    void type(const std::string& bytes) {
        ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // The host looks at the terminal as a program reading keys makes it.
    void look() {
        usleep(2'000);
        host_->pollInput(platform::InputKind::Keys);
    }

    int fds_[2] = {-1, -1};
    std::unique_ptr<HostLoop> host_;
    std::unique_ptr<platform::Pc> pc_;
};

TEST_F(TerminalHostOverSocket, NegotiatesThenHandsBackWhatItTurnedOn) {
    std::string hello = screen();
    EXPECT_TRUE(hello.starts_with("\x1b[?1000h\x1b[?1003h\x1b[?1006h")) << "mouse reports first";
    EXPECT_TRUE(hello.ends_with(CapabilityNegotiation::Queries)) << "the queries, fenced";
    type("\x1b[?0u");
    look();
    EXPECT_EQ(screen(), "\x1b[>31u\x1b[?u");
    type("\x1b[?31u\x1b[?2026;2$y\x1b[?62;22c");
    look();
    EXPECT_EQ(screen(), "");
    type("a");
    look();
    ASSERT_FALSE(pc_->keyboard().empty());
    EXPECT_EQ(pc_->keyboard().pop(), 'a');

    type("\x1b[?62;22c");  // the answer to the fence asked on leaving, on its way already
    host_->finish();
    std::string bye = screen();
    EXPECT_NE(bye.find("\x1b[?2026l\x1b[?1006l\x1b[?1003l\x1b[?1000l\x1b[<u\x1b[0m"), std::string::npos) << bye;
    EXPECT_TRUE(bye.ends_with("\x1b[?25h\x1b[c")) << "cursor shown, then the fence that reads up to the reports";
}

// Stopped and continued by someone else: the modes are set again, not stacked.
TEST_F(TerminalHostOverSocket, ContinuedSetsTheModesAgain) {
    screen();
    type("\x1b[?0u");
    look();
    type("\x1b[?31u\x1b[?62;22c");
    look();
    screen();
    ASSERT_EQ(::raise(SIGCONT), 0);
    look();
    std::string again = screen();
    EXPECT_TRUE(again.starts_with("\x1b[?1000h\x1b[?1003h\x1b[?1006h\x1b[=31u")) << again;
    EXPECT_EQ(again.find("\x1b[>"), std::string::npos) << "nothing pushed twice";
}

// With every key a kitty report, Ctrl-C and Ctrl-\ no longer signal by themselves: the host
// ends the program as the signals would have.
TEST_F(TerminalHostOverSocket, ControlKeysReportedEndTheProgramAsTheirSignals) {
    const struct {
        const char* report;
        int signal;
    } cases[] = {{"\x1b[99;5u", SIGINT}, {"\x1b[92;5u", SIGQUIT}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        screen();
        type(c.report);
        try {
            look();
            ADD_FAILURE() << c.report << ": the program went on";
        } catch (const platform::ProgramEnded& e) {
            EXPECT_EQ(e.signal, c.signal) << c.report;
        }
    }
}

TEST_F(TerminalHostOverSocket, HangUpEndsTheProgram) {
    screen();
    ::close(fds_[1]);
    fds_[1] = -1;
    try {
        look();
        ADD_FAILURE() << "the program went on";
    } catch (const platform::ProgramEnded& e) {
        EXPECT_EQ(e.signal, SIGHUP);
    }
}

}  // namespace
}  // namespace tvk::host

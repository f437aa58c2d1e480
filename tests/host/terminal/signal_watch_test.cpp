#include <gtest/gtest.h>

#include <csignal>

#include "host/terminal/signal_watch.h"

namespace tvk::host {
namespace {

// A burst of Ctrl-C and Ctrl-\ sends them faster than a handler runs: one inside another
// would find the restore under way and leave with the terminal still raw.
TEST(SignalWatch, NoEndingSignalInterruptsTheHandlers) {
    SignalWatch watch;
    auto blocksEveryEnding = [](int sig) {
        struct sigaction sa {};
        sigaction(sig, nullptr, &sa);
        for (int ending : SignalWatch::Ending)
            if (!sigismember(&sa.sa_mask, ending)) return false;
        return true;
    };
    for (int sig : SignalWatch::Ending) EXPECT_TRUE(blocksEveryEnding(sig)) << sig;
    for (int sig : SignalWatch::Fatal) EXPECT_TRUE(blocksEveryEnding(sig)) << sig;
}

}  // namespace
}  // namespace tvk::host

// Measures how long a change of tone takes to reach the sound card's converter: what the
// stream reports, and the delay measured on each of a few hundred changes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "host/terminal/sound/card_output.h"

int main() {
    auto card = tvk::host::CardOutput::open();
    if (!card) {
        std::printf("no sound device could be opened\n");
        return 1;
    }
    std::printf("stream: %.0f Hz, %d frames a buffer, reported latency %.1f ms (buffer included)\n", card->sampleRate(),
                card->framesPerBuffer(), card->latencySeconds() * 1000);
    std::vector<double> heard;
    for (int i = 0; i < 300; ++i) {
        card->setTone(i % 2 ? 880.576 : 785.5);
        std::this_thread::sleep_for(std::chrono::microseconds(50'000 + 997 * (i % 17)));
        if (double l = card->measuredLatencySeconds(); l >= 0) heard.push_back(l);
    }
    card->setTone(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (heard.empty()) {
        std::printf("no change was heard\n");
        return 1;
    }
    std::sort(heard.begin(), heard.end());
    std::printf("measured over %zu changes: median %.1f ms, 99th %.1f ms, worst %.1f ms\n", heard.size(),
                heard[heard.size() / 2] * 1000, heard[heard.size() * 99 / 100] * 1000, heard.back() * 1000);
    return heard.back() < 0.030 ? 0 : 2;
}

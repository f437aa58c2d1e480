#include "host/core/sound/square_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

#include "support/sound_analysis.h"

namespace tvk::host {
namespace {

constexpr double Rate = 48000.0;
constexpr double A = SquareWave::Amplitude;

std::vector<float> render(SquareWave& w, std::size_t n) {
    std::vector<float> out(n);
    w.render(out.data(), n);
    return out;
}

std::vector<float> steadyTone(double hz, std::size_t n) {
    SquareWave w(Rate);
    w.setFrequency(hz);
    return render(w, n);
}

float largestStep(const std::vector<float>& x, std::size_t from = 1, std::size_t to = SIZE_MAX) {
    float most = 0;
    for (std::size_t i = std::max<std::size_t>(from, 1); i < std::min(to, x.size()); ++i)
        most = std::max(most, std::abs(x[i] - x[i - 1]));
    return most;
}

// Pitches as the cues' counters make them on both machines, and the PC-98's resting 2000 Hz.
TEST(SquareWave, PlaysThePitchItIsGiven) {
    for (double hz : {1193181.0 / 5423, 1193181.0 / 1519, 1193181.0 / 1529, 1193181.0 / 1355, 1996800.0 / 9076,
                      1996800.0 / 2269, 2457600.0 / 3150, 1996800.0 / 998, 1193181.0 / 65536}) {
        auto c = test::risingCrossings(steadyTone(hz, 48000), Rate);
        ASSERT_GE(c.size(), 10u) << hz;
        double measured = (c.size() - 1) / (c.back() - c.front());
        EXPECT_NEAR(measured, hz, hz * 0.005) << hz;
    }
}

TEST(SquareWave, StaysBetweenTheRailsWithoutOffset) {
    auto x = steadyTone(880.576, 48000);
    double sum = 0;
    for (float v : x) {
        ASSERT_LE(std::abs(v), A + 1e-6);
        sum += v;
    }
    EXPECT_LT(std::abs(sum / x.size()), A * 0.01);
    EXPECT_GT(*std::max_element(x.begin(), x.end()), A * 0.999);
}

// A new pitch carries on from the phase the old one reached, wherever in the cycle the change
// falls: nowhere around it is a step larger than the wave's own smoothed edges, and the cycle
// that holds it lasts between the old period and the new one.
TEST(SquareWave, ChangesPitchWithoutAStep) {
    const float edge = largestStep(steadyTone(880.576, 48000), 2);
    ASSERT_GT(edge, A);
    for (double to : {785.5, 780.37, 220.02, 2000.8}) {
        for (std::size_t at = 1000; at < 1060; at += 3) {  // a little over one 880 Hz cycle
            SquareWave w(Rate);
            w.setFrequency(880.576);
            auto x = render(w, at);
            w.setFrequency(to);
            auto after = render(w, 2000);
            x.insert(x.end(), after.begin(), after.end());
            EXPECT_LE(largestStep(x, at - 60, at + 400), edge * 1.0001f) << to << " Hz at sample " << at;
            auto c = test::risingCrossings(x, Rate);
            const double shortest = std::min(1 / 880.576, 1 / to), longest = std::max(1 / 880.576, 1 / to);
            for (std::size_t i = 1; i < c.size(); ++i) {
                double period = c[i] - c[i - 1];
                EXPECT_GT(period, shortest * 0.99) << to << " Hz at sample " << at;
                EXPECT_LT(period, longest * 1.01) << to << " Hz at sample " << at;
            }
        }
    }
}

// Starting from silence and going back to it are half-size steps, smoothed like the edges;
// the stop waits for the next edge, so it comes within half a cycle and leaves true zero.
TEST(SquareWave, StartsAndStopsOnAnEdge) {
    for (double hz : {220.02, 880.576}) {
        const double halfCycle = Rate / hz / 2;
        for (std::size_t stopAt = 3000; stopAt < 3000 + static_cast<std::size_t>(2 * halfCycle); stopAt += 7) {
            SquareWave w(Rate);
            auto x = render(w, 100);
            w.setFrequency(hz);
            auto tone = render(w, stopAt);
            w.setFrequency(0);
            auto tail = render(w, 1000);
            x.insert(x.end(), tone.begin(), tone.end());
            x.insert(x.end(), tail.begin(), tail.end());

            EXPECT_TRUE(std::all_of(x.begin(), x.begin() + 100, [](float v) { return v == 0; }));
            EXPECT_LE(largestStep(x, 1, 110), A * 0.75f);
            EXPECT_LE(largestStep(x, 100 + stopAt + 3, x.size()), A * 0.75f) << hz << " stop at " << stopAt;
            auto last = std::find_if(x.rbegin(), x.rend(), [](float v) { return v != 0; });
            auto lastSound = static_cast<double>(x.rend() - last);
            EXPECT_LE(lastSound, 100 + stopAt + halfCycle + 3) << hz << " stop at " << stopAt;
            EXPECT_FALSE(w.sounding());
        }
    }
}

TEST(SquareWave, ANoteSetAgainBeforeItsStopKeepsSounding) {
    SquareWave w(Rate);
    w.setFrequency(880.576);
    auto x = render(w, 1000);
    w.setFrequency(0);
    w.setFrequency(785.5);
    auto y = render(w, 4800);
    x.insert(x.end(), y.begin(), y.end());
    EXPECT_EQ(std::count(x.begin() + 10, x.end(), 0.0f), 0);
}

TEST(SquareWave, InaudibleOrInvalidPitchesAreSilence) {
    for (double hz : {0.0, -440.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                      2457600.0, 30000.0}) {
        auto x = steadyTone(hz, 4800);
        EXPECT_TRUE(std::all_of(x.begin(), x.end(), [](float v) { return v == 0; })) << hz;
    }
}

// Power spectrum under a Blackman-Harris window, whose side lobes (-92 dB) lie below
// everything measured here.
std::vector<double> spectrum(const std::vector<float>& x) {
    const std::size_t n = x.size();
    std::vector<std::complex<double>> a(n);
    for (std::size_t i = 0; i < n; ++i) {
        double t = 2 * std::numbers::pi * i / (n - 1);
        a[i] = x[i] * (0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) - 0.01168 * std::cos(3 * t));
    }
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> turn = std::polar(1.0, -2 * std::numbers::pi / len);
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (std::size_t j = 0; j < len / 2; ++j, w *= turn) {
                auto u = a[i + j], v = a[i + j + len / 2] * w;
                a[i + j] = u + v;
                a[i + j + len / 2] = u - v;
            }
        }
    }
    std::vector<double> p(n / 2);
    for (std::size_t i = 0; i < n / 2; ++i) p[i] = std::norm(a[i]);
    return p;
}

// Whatever is not an odd harmonic of the tone is aliasing. A plain square wave at 880 Hz
// folds about -23 dB of it below 8 kHz.
TEST(SquareWave, DoesNotAliasAt880Hz) {
    const double f0 = 1193181.0 / 1355;
    const std::size_t n = 65536;
    auto x = steadyTone(f0, n + 100);
    x.erase(x.begin(), x.begin() + 100);
    auto p = spectrum(x);
    const double bin = Rate / n;
    double fundamental = 0;
    std::vector<double> alias(p.size(), 0.0);  // aliasing up to each bin
    double sum = 0;
    for (std::size_t b = 1; b < p.size(); ++b) {
        double f = b * bin;
        double k = std::round(f / f0);
        bool harmonic = static_cast<long>(k) % 2 == 1 && std::abs(f - k * f0) < 6 * bin;
        if (harmonic && k == 1) fundamental += p[b];
        if (!harmonic) sum += p[b];
        alias[b] = sum;
    }
    auto db = [&](double hz) { return 10 * std::log10(alias[static_cast<std::size_t>(hz / bin)] / fundamental); };
    EXPECT_LT(db(4000), -70);
    EXPECT_LT(db(8000), -55);
    EXPECT_LT(db(16000), -40);
}

}  // namespace
}  // namespace tvk::host

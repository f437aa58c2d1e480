#pragma once
// Reading back generated sound: WAV files, and the notes in a run of samples found from
// its rising zero crossings.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace tvk::test {

struct Wav {
    std::uint32_t riffSize = 0;
    std::uintmax_t fileSize = 0;
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    std::uint32_t dataSize = 0;
    std::vector<float> samples;  // 16-bit mono samples scaled to -1..1
};

// nullopt unless the file is a RIFF WAVE with a fmt and a data chunk.
inline std::optional<Wav> readWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](std::size_t i) { return static_cast<std::uint32_t>(b[i] | b[i + 1] << 8); };
    auto u32 = [&](std::size_t i) { return u16(i) | u16(i + 2) << 16; };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    Wav w;
    w.fileSize = b.size();
    w.riffSize = u32(4);
    bool fmt = false, data = false;
    for (std::size_t i = 12; i + 8 <= b.size();) {
        std::uint32_t size = u32(i + 4);
        std::size_t body = i + 8;
        if (std::memcmp(&b[i], "fmt ", 4) == 0 && size >= 16 && body + 16 <= b.size()) {
            w.format = static_cast<int>(u16(body));
            w.channels = static_cast<int>(u16(body + 2));
            w.rate = u32(body + 4);
            w.bits = static_cast<int>(u16(body + 14));
            fmt = true;
        } else if (std::memcmp(&b[i], "data", 4) == 0) {
            w.dataSize = size;
            for (std::size_t j = body; j + 1 < body + size && j + 1 < b.size(); j += 2)
                w.samples.push_back(static_cast<std::int16_t>(u16(j)) / 32768.0f);
            data = true;
        }
        i = body + size + (size & 1);
    }
    if (!fmt || !data) return std::nullopt;
    return w;
}

struct Note {
    double start;  // seconds from the first sample
    double length;
    double hz;
};

// Rising zero crossings in seconds, interpolated between the samples around them. A run of
// silence starts afresh, so a tone that begins after one is not taken for a crossing.
inline std::vector<double> risingCrossings(const std::vector<float>& x, double rate) {
    std::vector<double> out;
    std::optional<std::size_t> lastNegative;
    std::size_t zeros = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i] == 0.0f) {
            if (++zeros > 2) lastNegative.reset();
            continue;
        }
        zeros = 0;
        if (x[i] < 0.0f) {
            lastNegative = i;
        } else if (lastNegative) {
            std::size_t n = *lastNegative;
            double t = n + (-x[n]) / (x[i] - x[n]) * static_cast<double>(i - n);
            out.push_back(t / rate);
            lastNegative.reset();
        }
    }
    return out;
}

// The notes in the sound: each stretch between silences is a tune, whose notes are runs of
// periods within `split` of each other. The period that holds a change of pitch belongs to
// neither note and is dropped; the notes meet halfway across it, and a tune's first and last
// notes reach to the ends of its stretch.
inline std::vector<Note> notesIn(const std::vector<float>& x, double rate, double split = 0.03) {
    constexpr std::size_t Silence = 4;  // zero samples in a row; a wave only touches zero
    std::vector<Note> notes;
    std::size_t i = 0;
    while (i < x.size()) {
        while (i < x.size() && x[i] == 0.0f) ++i;
        std::size_t begin = i, zeros = 0;
        while (i < x.size() && zeros < Silence) zeros = x[i++] == 0.0f ? zeros + 1 : 0;
        std::size_t end = i - zeros;
        if (end <= begin) break;

        std::vector<float> tune(x.begin() + static_cast<long>(begin), x.begin() + static_cast<long>(end));
        std::vector<double> c = risingCrossings(tune, rate);
        struct Run {
            std::size_t first, last;  // crossings bounding the run's periods
        };
        std::vector<Run> runs;
        for (std::size_t k = 0; k + 1 < c.size(); ++k) {
            double p = c[k + 1] - c[k];
            if (!runs.empty() && runs.back().last == k) {
                double p0 = c[runs.back().first + 1] - c[runs.back().first];
                if (std::abs(p - p0) / p0 < split) {
                    runs.back().last = k + 1;
                    continue;
                }
            }
            runs.push_back({k, k + 1});
        }
        std::erase_if(runs, [](const Run& r) { return r.last - r.first < 3; });
        const double t0 = begin / rate;
        for (std::size_t k = 0; k < runs.size(); ++k) {
            double from = k == 0 ? 0.0 : (c[runs[k - 1].last] + c[runs[k].first]) / 2;
            double to = k + 1 == runs.size() ? (end - begin) / rate : (c[runs[k].last] + c[runs[k + 1].first]) / 2;
            double hz = static_cast<double>(runs[k].last - runs[k].first) / (c[runs[k].last] - c[runs[k].first]);
            notes.push_back({t0 + from, to - from, hz});
        }
    }
    return notes;
}

}  // namespace tvk::test

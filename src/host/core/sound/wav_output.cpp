#include "host/core/sound/wav_output.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>

#include "host/core/two_languages.h"
#include "platform/path_text.h"

namespace tvk::host {

namespace {
// 12 bytes of RIFF and WAVE, 24 of the "fmt " chunk, and 8 of the "data" tag and size.
constexpr std::size_t HeaderBytes = 44;
// The RIFF sizes are 32-bit; past this the header could not describe the file.
constexpr std::uint32_t MaxDataBytes = 0xFFFFFFFFu - (HeaderBytes - 8);

void put16(unsigned char*& p, std::uint16_t v) {
    *p++ = static_cast<unsigned char>(v);
    *p++ = static_cast<unsigned char>(v >> 8);
}
void put32(unsigned char*& p, std::uint32_t v) {
    put16(p, static_cast<std::uint16_t>(v));
    put16(p, static_cast<std::uint16_t>(v >> 16));
}
void putTag(unsigned char*& p, const char* tag) {
    std::memcpy(p, tag, 4);
    p += 4;
}
// The path as the system spells it: wide on Windows.
std::FILE* openForWriting(const std::filesystem::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wb");
#else
    return std::fopen(path.c_str(), "wb");
#endif
}
// Half away from zero, as std::lround, for the 16-bit range: tvk needs the maths library for
// nothing else, and each library loaded lengthens every start-up.
long roundedSample(float x) {
    auto whole = static_cast<long>(x);
    float rest = x - static_cast<float>(whole);  // exact below 2^23
    return whole + (rest >= 0.5f ? 1 : 0) - (rest <= -0.5f ? 1 : 0);
}

}  // namespace

std::int64_t WavOutput::steadyClock() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

WavOutput::WavOutput(const std::filesystem::path& path, Clock clock)
    : path_(path), file_(openForWriting(path)), clock_(std::move(clock)) {
    auto cannot = [&](const std::string& why) {
        std::string name = platform::textFromPath(path);
        return std::runtime_error(
            inTwoLanguages("音を " + name + " に書けません: " + why, "cannot write the sound to " + name + ": " + why));
    };
    if (!file_) throw cannot(std::strerror(errno));
    writeHeader();  // a placeholder until the sizes are known
    // a full disk or /dev/full is told now, while the program can still refuse to start
    if (failure_.empty() && std::fflush(file_.get()) != 0) failure_ = std::strerror(errno);
    if (!failure_.empty()) throw cannot(failure_);
    start_ = clock_();
}

WavOutput::~WavOutput() {
    if (file_) close();
}

std::string WavOutput::close() {
    renderUntilNow();
    writeHeader();
    if (std::fclose(file_.release()) != 0 && failure_.empty()) failure_ = std::strerror(errno);
    if (failure_.empty()) return {};
    std::string name = platform::textFromPath(path_);
    return inTwoLanguages(name + " に書いた音は欠けています: " + failure_,
                          "the sound written to " + name + " is incomplete: " + failure_);
}

void WavOutput::setTone(double hz) {
    renderUntilNow();
    wave_.setFrequency(hz);
}

void WavOutput::setToneAt(double hz, std::int64_t micros) {
    // Samples once written are not remade: a time before the last one rendered renders nothing,
    // and the change starts at the next sample.
    renderUntil(std::min(micros, clock_()));
    wave_.setFrequency(hz);
}

void WavOutput::bell() {
    renderUntilNow();
    beep_.start();
}

void WavOutput::renderUntilNow() { renderUntil(clock_()); }

void WavOutput::renderUntil(std::int64_t micros) {
    // Counted from start_ each time, so rounding does not build up over many calls: 10,000
    // microseconds are due 480 samples.
    std::int64_t due = (micros - start_) * SampleRate / 1'000'000;
    std::array<float, 1024> block;
    while (rendered_ < due) {
        auto n = static_cast<std::size_t>(std::min<std::int64_t>(due - rendered_, block.size()));
        wave_.render(block.data(), n);
        beep_.addTo(block.data(), n);
        writeSamples(block.data(), n);
        // Advances even when writeSamples drops the block, or the loop would not end after a
        // failure.
        rendered_ += static_cast<std::int64_t>(n);
    }
}

void WavOutput::writeSamples(const float* samples, std::size_t count) {
    if (!failure_.empty() || dataBytes_ + 2 * count > MaxDataBytes) return;
    std::array<unsigned char, 2 * std::size_t{1024}> bytes;
    unsigned char* p = bytes.data();
    for (std::size_t i = 0; i < count; ++i) {
        long v = roundedSample(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f);
        put16(p, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    if (std::fwrite(bytes.data(), 2, count, file_.get()) != count) {
        failure_ = std::strerror(errno);
        return;
    }
    dataBytes_ += static_cast<std::uint32_t>(2 * count);
}

void WavOutput::writeHeader() {
    std::array<unsigned char, HeaderBytes> h;
    unsigned char* p = h.data();
    putTag(p, "RIFF");
    // Counts what follows the first 8 bytes: a second of sound is 96,000 data bytes, so 96,036
    // here.
    put32(p, static_cast<std::uint32_t>(HeaderBytes - 8) + dataBytes_);
    putTag(p, "WAVE");
    putTag(p, "fmt ");
    put32(p, 16);
    put16(p, 1);  // PCM
    put16(p, 1);  // mono
    put32(p, SampleRate);
    put32(p, SampleRate * 2);
    put16(p, 2);
    put16(p, 16);
    putTag(p, "data");
    put32(p, dataBytes_);
    // a file that cannot take its header any more is left as it is, and said so
    bool written = std::fseek(file_.get(), 0, SEEK_SET) == 0 &&
                   std::fwrite(h.data(), 1, h.size(), file_.get()) == h.size() &&
                   std::fseek(file_.get(), 0, SEEK_END) == 0;  // the seek writes the header out
    if (!written && failure_.empty()) failure_ = std::strerror(errno);
}

}  // namespace tvk::host

#include "host/terminal/sound/card_output.h"

#include <dlfcn.h>
#include <portaudio.h>

#include <algorithm>
#include <atomic>
#include <type_traits>

#include "host/core/sound/beep.h"
#include "host/core/sound/square_wave.h"
#include "host/terminal/sound/quiet_stderr.h"

namespace tvk::host {

namespace {
constexpr unsigned long FramesPerBuffer = 256;  // 5.3 ms at 48 kHz
constexpr double LongestSuggestedLatency = 0.015;
constexpr double PreferredRate = 48000.0;

// ALSA can still complain once the stream runs (an underrun, say); it must not reach the
// terminal either. libasound is loaded with PortAudio, so it is looked up rather than linked.
void alsaSays(const char*, int, const char*, int, const char*, ...) {}

// Does nothing when the symbol is not found, so a system without ALSA needs no special case.
void silenceAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (void* f = ::dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler")) reinterpret_cast<SetHandler>(f)(&alsaSays);
}

// PortAudio, and with it ALSA and JACK, is loaded only when the card is opened: a run with
// another sound output, or none, never pays for loading them (about a millisecond at start-up).
struct PortAudio {
    decltype(&::Pa_Initialize) initialize = nullptr;
    decltype(&::Pa_Terminate) terminate = nullptr;
    decltype(&::Pa_GetDefaultOutputDevice) defaultOutputDevice = nullptr;
    decltype(&::Pa_GetDeviceCount) deviceCount = nullptr;
    decltype(&::Pa_GetDeviceInfo) deviceInfo = nullptr;
    decltype(&::Pa_OpenStream) openStream = nullptr;
    decltype(&::Pa_StartStream) startStream = nullptr;
    decltype(&::Pa_StopStream) stopStream = nullptr;
    decltype(&::Pa_CloseStream) closeStream = nullptr;
    decltype(&::Pa_GetStreamInfo) streamInfo = nullptr;
    decltype(&::Pa_GetStreamTime) streamTime = nullptr;

    // nullptr where the library or one of its calls is missing: no card, as where none opens.
    static const PortAudio* load() {
        static const PortAudio* const loaded = []() -> const PortAudio* {
            static PortAudio pa;
            void* lib = ::dlopen(TVK_PORTAUDIO_SONAME, RTLD_NOW | RTLD_LOCAL);
            if (!lib) return nullptr;
            auto find = [lib](auto& call, const char* name) {
                call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(::dlsym(lib, name));
                return call != nullptr;
            };
            bool all = find(pa.initialize, "Pa_Initialize") && find(pa.terminate, "Pa_Terminate") &&
                       find(pa.defaultOutputDevice, "Pa_GetDefaultOutputDevice") &&
                       find(pa.deviceCount, "Pa_GetDeviceCount") && find(pa.deviceInfo, "Pa_GetDeviceInfo") &&
                       find(pa.openStream, "Pa_OpenStream") && find(pa.startStream, "Pa_StartStream") &&
                       find(pa.stopStream, "Pa_StopStream") && find(pa.closeStream, "Pa_CloseStream") &&
                       find(pa.streamInfo, "Pa_GetStreamInfo") && find(pa.streamTime, "Pa_GetStreamTime");
            return all ? &pa : nullptr;
        }();
        return loaded;
    }
};

// Pa_Initialize and Pa_Terminate, paired.
struct PortAudioSession {
    const PortAudio& pa;
    bool ok;
    explicit PortAudioSession(const PortAudio& calls) : pa(calls), ok(pa.initialize() == paNoError) {}
    ~PortAudioSession() {
        if (ok) pa.terminate();
    }
    PortAudioSession(const PortAudioSession&) = delete;
    PortAudioSession& operator=(const PortAudioSession&) = delete;
};
}  // namespace

struct CardOutput::Stream {
    explicit Stream(double rate) : wave(rate), beep(rate) {}

    // Set by the program, read by the callback: the tone, and when it was set (stream time).
    std::atomic<double> hz{0.0};
    std::atomic<double> setAt{0.0};
    static_assert(std::atomic<double>::is_always_lock_free);
    // Set by the callback: from the last change of tone to its first sample at the converter.
    std::atomic<double> heardAfter{-1.0};
    // A running count rather than a flag: the callback compares it with bellsHeard and never has
    // to write back. Rings that fall between two buffers start the beep once.
    std::atomic<unsigned> bells{0};  // rung so far

    // The callback's own.
    SquareWave wave;
    double playing = 0.0;
    Beep beep;
    unsigned bellsHeard = 0;

    std::unique_ptr<PortAudioSession> session;
    PaStream* stream = nullptr;
    double latency = 0.0;

    static int callback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo* time,
                        PaStreamCallbackFlags, void* self) {
        auto& s = *static_cast<Stream*>(self);
        // Acquire pairs with the release in setTone: a callback that sees the new tone also sees a
        // setAt at least as recent.
        double want = s.hz.load(std::memory_order_acquire);
        if (want != s.playing) {
            s.wave.setFrequency(want);
            s.playing = want;
            if (time) s.heardAfter.store(time->outputBufferDacTime - s.setAt.load(std::memory_order_relaxed));
        }
        s.wave.render(static_cast<float*>(output), frames);
        if (unsigned rung = s.bells.load(std::memory_order_relaxed); rung != s.bellsHeard) {
            s.bellsHeard = rung;
            s.beep.start();
        }
        // Added after render has filled the buffer, so the bell sounds over the tone or over
        // silence.
        s.beep.addTo(static_cast<float*>(output), frames);
        return paContinue;
    }

    ~Stream() {
        QuietStderr quiet;
        if (stream) {
            session->pa.stopStream(stream);
            session->pa.closeStream(stream);
        }
        session.reset();
    }
};

std::unique_ptr<CardOutput> CardOutput::open(int device) {
    QuietStderr quiet;
    const PortAudio* pa = PortAudio::load();
    if (!pa) return nullptr;
    silenceAlsa();
    auto session = std::make_unique<PortAudioSession>(*pa);
    if (!session->ok) return nullptr;
    silenceAlsa();

    PaDeviceIndex index = device == DefaultDevice ? pa->defaultOutputDevice() : device;
    if (index == paNoDevice || index < 0 || index >= pa->deviceCount()) return nullptr;
    const PaDeviceInfo* info = pa->deviceInfo(index);
    if (!info || info->maxOutputChannels < 1) return nullptr;

    PaStreamParameters out{};
    out.device = index;
    out.channelCount = 1;
    out.sampleFormat = paFloat32;
    out.suggestedLatency = std::min(info->defaultLowOutputLatency, LongestSuggestedLatency);

    for (double rate : {PreferredRate, info->defaultSampleRate}) {
        if (rate <= 0.0) continue;
        auto s = std::make_unique<Stream>(rate);
        if (pa->openStream(&s->stream, nullptr, &out, rate, FramesPerBuffer, paNoFlag, &Stream::callback, s.get()) !=
            paNoError) {
            s->stream = nullptr;
            continue;
        }
        s->session = std::move(session);
        if (pa->startStream(s->stream) != paNoError) return nullptr;  // Stream closes it
        const PaStreamInfo* si = pa->streamInfo(s->stream);
        s->latency = (si ? si->outputLatency : 0.0) + FramesPerBuffer / rate;
        return std::make_unique<CardOutput>(std::move(s));
    }
    return nullptr;
}

CardOutput::CardOutput(std::unique_ptr<Stream> stream) : stream_(std::move(stream)) {}
CardOutput::~CardOutput() = default;

void CardOutput::setTone(double hz) {
    stream_->setAt.store(stream_->session->pa.streamTime(stream_->stream), std::memory_order_relaxed);
    stream_->hz.store(hz, std::memory_order_release);
}
void CardOutput::bell() { stream_->bells.fetch_add(1, std::memory_order_relaxed); }
double CardOutput::measuredLatencySeconds() const { return stream_->heardAfter.load(); }
double CardOutput::sampleRate() const { return stream_->wave.sampleRate(); }
int CardOutput::framesPerBuffer() const { return static_cast<int>(FramesPerBuffer); }
double CardOutput::latencySeconds() const { return stream_->latency; }

}  // namespace tvk::host

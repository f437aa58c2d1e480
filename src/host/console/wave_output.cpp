/*
 * Plays mono 16-bit sound through waveOut from a feeder thread. setTone and bell only write
 * atomics; the feeder reads them as it fills a buffer, renders the wave, mixes the beep over it,
 * converts to shorts, queues the result and sleeps until the device signals an event. open makes
 * the event, then the device, then the thread, because each needs the one before; teardown runs
 * the other way.
 */
#include "host/console/wave_output.h"

#include <windows.h>
// after windows.h, whose types it uses
#include <mmsystem.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "host/core/sound/beep.h"
#include "host/core/sound/square_wave.h"

namespace tvk::host {

namespace {
constexpr DWORD Rate = 48000;
// Four buffers of 5 ms queued: a new tone is heard within about 20 ms.
constexpr std::size_t FramesPerBuffer = 240;
constexpr std::size_t Buffers = 4;
}  // namespace

// What the feeder and the callers share. It lives on the heap, so the thread's pointer and the
// buffer addresses given to the device stay good when its owner moves.
struct WaveOutput::Stream {
    Stream() : wave(Rate), beep(Rate) {}
    ~Stream() {
        // The feeder is joined first so that nothing more is queued. The reset then hands back
        // buffers still playing, since a queued header cannot be unprepared, and the event
        // outlives the device that signals it.
        stop();
        if (device) {
            waveOutReset(device);
            for (auto& h : headers)
                if (h.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(device, &h, sizeof h);
            waveOutClose(device);
        }
        if (ready) CloseHandle(ready);
    }

    void stop() {
        // Not joinable means never started or already joined, so close() followed by the
        // destructor stops the feeder once.
        if (!feeder.joinable()) return;
        running = false;
        // The flag is cleared before the signal, and the auto-reset event stays set until a wait
        // takes it, so a feeder not yet waiting still wakes and sees the flag.
        SetEvent(ready);
        feeder.join();
    }

    // Fills and queues every buffer the device has finished with.
    void feed() {
        std::vector<float> samples(FramesPerBuffer);
        while (running) {
            for (std::size_t i = 0; i < Buffers; ++i) {
                WAVEHDR& h = headers[i];
                // Prepared but not done means the device still holds it. A header never prepared
                // is free, so the first pass fills all four.
                if ((h.dwFlags & WHDR_PREPARED) && !(h.dwFlags & WHDR_DONE)) continue;
                double want = hz.load(std::memory_order_acquire);
                if (want != playing) {
                    wave.setFrequency(want);
                    playing = want;
                }
                wave.render(samples.data(), samples.size());
                // A count rather than a flag: if it went from 3 to 5 since the last buffer, one
                // beep starts and 5 is remembered.
                if (unsigned rung = bells.load(std::memory_order_relaxed); rung != bellsHeard) {
                    bellsHeard = rung;
                    beep.start();
                }
                beep.addTo(samples.data(), samples.size());
                for (std::size_t s = 0; s < FramesPerBuffer; ++s)
                    pcm[i][s] = static_cast<short>(std::clamp(samples[s], -1.0f, 1.0f) * 32767.0f);
                // Prepared once; later rounds reuse the same header and memory.
                if (!(h.dwFlags & WHDR_PREPARED)) {
                    h.lpData = reinterpret_cast<LPSTR>(pcm[i].data());
                    h.dwBufferLength = static_cast<DWORD>(FramesPerBuffer * sizeof(short));
                    if (waveOutPrepareHeader(device, &h, sizeof h) != MMSYSERR_NOERROR) {
                        failed = true;
                        return;
                    }
                }
                // Cleared before the write, so that a completion the device marks afterwards is
                // not wiped.
                h.dwFlags &= ~WHDR_DONE;
                if (waveOutWrite(device, &h, sizeof h) != MMSYSERR_NOERROR) {
                    failed = true;
                    return;
                }
            }
            // One wake may stand for several finished buffers, which is why the loop above looks
            // at them all.
            WaitForSingleObject(ready, INFINITE);
        }
    }

    std::atomic<double> hz{0.0};
    std::atomic<unsigned> bells{0};
    std::atomic<bool> running{true};
    std::atomic<bool> failed{false};

    // the feeder's own
    SquareWave wave;
    Beep beep;
    double playing = 0.0;
    unsigned bellsHeard = 0;
    std::array<WAVEHDR, Buffers> headers{};
    std::array<std::array<short, FramesPerBuffer>, Buffers> pcm{};

    HWAVEOUT device = nullptr;
    HANDLE ready = nullptr;  // the device finished a buffer
    std::thread feeder;
};

std::unique_ptr<WaveOutput> WaveOutput::open() {
    auto s = std::make_unique<Stream>();
    s->ready = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!s->ready) return nullptr;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = Rate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = Rate * 2;
    // On failure the handle is set back to null, which keeps the destructor from resetting or
    // closing it.
    if (waveOutOpen(&s->device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(s->ready), 0, CALLBACK_EVENT) !=
        MMSYSERR_NOERROR) {
        s->device = nullptr;
        return nullptr;
    }
    Stream* raw = s.get();
    s->feeder = std::thread([raw] { raw->feed(); });
    return std::make_unique<WaveOutput>(std::move(s));
}

WaveOutput::WaveOutput(std::unique_ptr<Stream> stream) : stream_(std::move(stream)) {}

// Defined here because deleting a Stream needs its full type, which the header only declares.
WaveOutput::~WaveOutput() = default;

void WaveOutput::setTone(double hz) { stream_->hz.store(hz, std::memory_order_release); }

void WaveOutput::bell() { stream_->bells.fetch_add(1, std::memory_order_relaxed); }

std::string WaveOutput::close() {
    bool failed = stream_->failed;
    stream_->stop();
    return failed ? "the sound device stopped playing" : "";
}

}  // namespace tvk::host

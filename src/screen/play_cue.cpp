#include "screen/play_cue.h"

#include <iterator>

#include "machine/kit.h"
#include "machine/machine_mode.h"

namespace tvk::screen {

using machine::MachineMode;
using machine::PcAtBit;

namespace {
struct Note {
    int frequency;
    int frames;
};

// The two short notes differ on purpose: 785 Hz, then 780 Hz.
constexpr Note RightTune[] = {{880, 6}, {785, 3}, {880, 6}, {780, 3}};
constexpr Note WrongTune[] = {{220, WrongCueFrames}};

constexpr int BeeperOn = 6;
constexpr int BeeperOff = 7;
constexpr int BeeperRestHz = 2000;
}  // namespace

void playCue(int kind) {
    const Note* notes = kind == 1 ? RightTune : WrongTune;
    const int count = kind == 1 ? static_cast<int>(std::size(RightTune)) : static_cast<int>(std::size(WrongTune));

    if (MachineMode & PcAtBit) {
        // Only the pitch changes between notes; the speaker stays gated on.
        for (int i = 0; i < count; ++i) {
            machine::at::startTone(notes[i].frequency);
            for (int f = 0; f < notes[i].frames; ++f) machine::at::waitFrame();
        }
        machine::at::stopTone();
    } else {
        // The beeper is switched on once for the whole tune.
        machine::pc98::setBeeperFrequency(notes[0].frequency);
        machine::outportb(0x37, BeeperOn);
        for (int f = 0; f < notes[0].frames; ++f) machine::pc98::waitFrame();
        for (int i = 1; i < count; ++i) {
            machine::pc98::setBeeperFrequency(notes[i].frequency);
            for (int f = 0; f < notes[i].frames; ++f) machine::pc98::waitFrame();
        }
        machine::outportb(0x37, BeeperOff);
        machine::pc98::setBeeperFrequency(BeeperRestHz);
    }
}

}  // namespace tvk::screen

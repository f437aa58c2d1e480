#include "host/core/sound/bell_output.h"

namespace tvk::host {

void BellOutput::setTone(double hz) {
    bool on = hz > 0.0;
    // The notes of a tune follow each other without silence, so a tune rings once.
    if (on && !sounding_ && bell_) bell_();
    sounding_ = on;
}

}  // namespace tvk::host

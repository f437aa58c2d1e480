#include "engine/run_sequence.h"

namespace tvk::engine {

int runSequence(int) { return 0; }

}  // namespace tvk::engine

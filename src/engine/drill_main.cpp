#include "engine/drill_main.h"

#include "engine/run_totals.h"
#include "screen/drill_state.h"

namespace tvk::engine {

int drillMain(int, char**) {
    screen::resetDrillState();
    resetRunTotals();
    return 1;
}

}  // namespace tvk::engine

/*
 * Gives steady time as a microsecond count and converts calendar time, with the argument order
 * each platform's function wants.
 */
#include "host/core/real_clock.h"

#include <chrono>

namespace tvk::host {

std::int64_t steadyClockMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

std::tm localTimeOf(std::time_t t) {
    std::tm out{};
#ifdef _WIN32
    localtime_s(&out, &t);
#else
    localtime_r(&t, &out);
#endif
    return out;
}

}  // namespace tvk::host

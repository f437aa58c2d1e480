#pragma once
// The clocks of a real machine, as every host but the test host reads them.
#include <cstdint>
#include <ctime>

namespace tvk::host {

std::int64_t steadyClockMicros();  // the steady clock, in microseconds
std::tm localTimeOf(std::time_t t);  // the local time, as localtime gives it, thread-safe

}  // namespace tvk::host

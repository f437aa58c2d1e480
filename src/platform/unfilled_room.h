#pragma once
// Room for bytes about to be read, not filled with zeros first: a read of a few kilobytes into
// room for a quarter of a megabyte then touches only the pages it writes. A library without
// the C++20 call (emscripten's, for now) fills it.
#include <cstddef>
#include <memory>

namespace tvk::platform {

inline std::unique_ptr<char[]> unfilledRoom(std::size_t bytes) {
#if defined(__cpp_lib_smart_ptr_for_overwrite)
    return std::make_unique_for_overwrite<char[]>(bytes);
#else
    return std::make_unique<char[]>(bytes);
#endif
}

}  // namespace tvk::platform

#pragma once
// Bytes to the terminal, all of them, in one write where the terminal takes them.
#include <string_view>

namespace tvk::host {

// False when the terminal is gone (hung up); nothing is retried then.
bool writeAll(int fd, std::string_view bytes);

}  // namespace tvk::host

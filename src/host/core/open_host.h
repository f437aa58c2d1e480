#pragma once
// The host the build runs on (TVK_HOST: terminal, console, web, skeleton): each host's
// library defines openHost, and a build links exactly one.
#include <memory>
#include <string>

#include "host/core/host_loop.h"

namespace tvk::host {

// Takes over the terminal, console or page; nullptr, with the reason for the user (in
// Japanese, then English), where a TVK_* setting is not understood, the program is not where
// the host can run, or the sound output chosen cannot be opened.
std::unique_ptr<HostLoop> openHost(std::string& whyNot);

}  // namespace tvk::host

#pragma once
// The host to copy for a new one: a device that shows the screen as 25 lines of text on
// standard output whenever it changes, takes no input and waits by sleeping. A real host
// replaces each part with its system's own; src/host/README.md tells what each must do.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/core/host_device.h"
#include "platform/pc.h"

namespace tvk::host {

class SkeletonDevice final : public HostDevice {
public:
    // Your system's input: wait on it until the deadline, and wake at once when it has some.
    void waitInput(std::optional<std::int64_t> deadline) override;
    // Your system's input, decoded to InputEvents (keys as Shift-JIS bytes, ESC, the pointer).
    void takeInput(std::int64_t now, std::vector<InputEvent>& out) override;
    // Your system's screen: draw the cells; here, text lines when something changed.
    void present(const platform::ScreenView& view) override;
    // Your system's ends: a window closed, a signal; 0 while none came.
    int endedBy() const override { return 0; }
    // Your system's settings back as they were found.
    void handBack() override {}

private:
    std::string shown_;
};

}  // namespace tvk::host

#pragma once
// Sends standard error to /dev/null for its lifetime. The sound libraries print their
// complaints there while a device is looked for, and that is the learner's screen.
namespace tvk::host {

class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;  // the real standard error, -1 when it could not be set aside
};

}  // namespace tvk::host

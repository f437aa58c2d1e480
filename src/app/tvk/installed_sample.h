#pragma once
// Where the sample drill installed with tvk lives.
#include <string>

namespace tvk::app {

// The sample beside this program's installation (bin/../share/tvk), wherever the tree was
// installed or unpacked; else the data directory the build was configured for. Empty when
// neither holds one.
std::string installedSample();

}  // namespace tvk::app

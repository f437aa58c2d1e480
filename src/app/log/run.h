#pragma once
// One tvk-log run over its files: the chosen view, streamed as the files are read.
#include <functional>
#include <string>

#include "app/log/command_line.h"
#include "app/log/view.h"

namespace tvk::app {

using LogSink = std::function<void(const std::string&)>;

// 0 when every file was read; 2 when one could not be (the others are still shown).
// Files are opened through the emulated PC's file services, which must be installed.
int runLog(const LogCommandLine& line, const LogStyle& style, const LogSink& out, const LogSink& err);

}  // namespace tvk::app

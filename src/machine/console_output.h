#pragma once
// Console output: the DOS calls the kit makes, and the C runtime's formatted standard output.
#include <cstdarg>
#include <string>

#include "platform/printf_format.h"

namespace tvk::machine {

void clearScreen();  // "\e[2J" through the fast console output
void hideFunctionKeyLine();  // PC-98 console sequences
void showFunctionKeyLine();
void hideTextCursor();
void showTextCursor();

void putString(const char* s);  // one DOS write of s to handle 1
void putChar(int c);  // DOS function 06h; 255 cannot be written

// printf to the standard output in text mode ("\n" goes out as CR LF), unbuffered.
int dosPrintf(const char* format, ...) TVK_PRINTF_FORMAT(1, 2);

// The formatting alone, shared with the file output.
std::string formatText(const char* format, va_list args);

}  // namespace tvk::machine

#pragma once
// printf-style format checking for our own formatting functions. They format with the C99
// printf everywhere; mingw-w64 checks "printf" as the old msvcrt's, which knows no %zu.
#ifdef __MINGW32__
#define TVK_PRINTF_FORMAT(formatIndex, firstArg) __attribute__((format(gnu_printf, formatIndex, firstArg)))
#else
#define TVK_PRINTF_FORMAT(formatIndex, firstArg) __attribute__((format(printf, formatIndex, firstArg)))
#endif

# SPDX-License-Identifier: MIT
# The hardening a Debian build gives its programs, for the optimised builds that are installed
# and packaged: fortified libc calls, stack protection, read-only relocations bound at start,
# position-independent executables. Not in the sanitizer or fuzz builds (their own runtime
# instruments the same calls), nor for Windows or the browser, whose linkers know none of it.
include(CheckPIESupported)
if(NOT TVK_SANITIZE AND NOT TVK_FUZZ AND NOT WIN32 AND NOT EMSCRIPTEN
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
  # undefined first: some compilers define their own level, and a second definition warns
  add_compile_options($<${optimised}:-U_FORTIFY_SOURCE> $<${optimised}:-D_FORTIFY_SOURCE=2>
                      -fstack-protector-strong)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()

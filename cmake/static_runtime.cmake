# SPDX-License-Identifier: MIT
# The C++ runtime linked into the programs of the optimised native builds: loading and binding
# libstdc++ and libgcc_s was a third of tvk's start-up to its first screen. The package's
# dependencies follow from the programs as built (dpkg-shlibdeps), so they lose those two.
# Each library loaded and each symbol bound costs every start-up too: unused sections are
# dropped, libraries that nothing calls (libm, which the C++ driver always adds) not linked.
# Not in the sanitizer or fuzz builds, whose runtimes expect the shared ones, nor for Windows
# (its own toolchain file) or the browser.
if(NOT TVK_SANITIZE AND NOT TVK_FUZZ AND NOT WIN32 AND NOT EMSCRIPTEN AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_link_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-static-libstdc++>
                   $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-static-libgcc>
                   $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:LINKER:--gc-sections>
                   $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:LINKER:--as-needed>)
  # the position-independent addresses in a compact list, where the linker and C library know it
  include(CheckLinkerFlag)
  check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" TVK_PACKED_RELOCATIONS)
  if(TVK_PACKED_RELOCATIONS)
    add_link_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:LINKER:-z,pack-relative-relocs>)
  endif()
  add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-ffunction-sections>
                      $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-fdata-sections>)
endif()

# SPDX-License-Identifier: MIT
# The portable layers' unit tests built with em++ and run under node, one ctest per layer.
# GoogleTest from Debian's sources (libgtest-dev); node reaches the real files (NODERAWFS), so
# the golden screens and the temporary folders are those of the native tests.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

add_library(tvk_test_support INTERFACE)
target_include_directories(tvk_test_support INTERFACE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(tvk_test_support INTERFACE
  TVK_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TVK_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/golden")

set(wasm_tests_text tvk_text)
set(wasm_tests_platform tvk_platform tvk_host_script)
set(wasm_tests_machine tvk_machine tvk_host_script)
set(wasm_tests_screen tvk_screen tvk_host_script)
set(wasm_tests_engine tvk_engine tvk_host_script)
set(wasm_tests_check tvk_check tvk_host_script)
set(wasm_tests_host tvk_host_core tvk_host_script)
set(wasm_tests_dir_host host/core host/script)
# What only a POSIX file system shows (FIFOs, advisory locks between writers, unwritable
# files for root): the page's files are in memory, written by one program.
set(wasm_skip_platform
    DosFileFixture.WhatCannotBeOpened:DosFileFixture.WhyAnAppendWouldFailIsKnownBeforehand:DosFileFixture.AppendWaitsForTheLockHeldByAnotherWriter)
set(wasm_skip_engine DamagedHistory.NotARegularFileGetsNeitherReadNorWritten:HistoryTest.TwoDrillsFinishingAtOnceBothLeaveWholeLines)
set(wasm_skip_host WavFixture.AFileThatCannotBeWrittenIsReported)
foreach(layer text platform machine screen engine check host)
  if(NOT DEFINED wasm_tests_dir_${layer})
    set(wasm_tests_dir_${layer} ${layer})
  endif()
  set(sources)
  foreach(dir ${wasm_tests_dir_${layer}})
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  add_executable(wasm_${layer}_tests ${sources})
  target_link_libraries(wasm_${layer}_tests PRIVATE ${wasm_tests_${layer}} tvk_test_support gtest_main)
  target_link_options(wasm_${layer}_tests PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
                      -sEXIT_RUNTIME=1 -sTOTAL_STACK=1048576)
  set_target_properties(wasm_${layer}_tests PROPERTIES SUFFIX ".js")
  set(filter)
  if(DEFINED wasm_skip_${layer})
    set(filter --gtest_filter=-${wasm_skip_${layer}})
  endif()
  add_test(NAME wasm_${layer} COMMAND node --no-experimental-fetch $<TARGET_FILE:wasm_${layer}_tests> ${filter})
  set_tests_properties(wasm_${layer} PROPERTIES TIMEOUT 600)
endforeach()

# SPDX-License-Identifier: MIT
# The archive a Windows user unpacks and double-clicks in: the three programs beside the
# sample (found there as the current directory's when tvk.exe is started from Explorer), the
# read-me-first page, the guides and the manual pages as text Notepad shows, and the licence.
# The programs are those of the build, debug information apart. The developers' README stays
# out. cmake --build build-windows --target windows-zip
set(TVK_ZIP_NAME tvk-${PROJECT_VERSION}-windows-x64)
set(stage ${PROJECT_BINARY_DIR}/${TVK_ZIP_NAME})
set(notepad ${PROJECT_SOURCE_DIR}/cmake/windows/notepad-text.sh)
set(TVK_VERSION ${PROJECT_VERSION})
configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/READ-ME-FIRST.txt ${PROJECT_BINARY_DIR}/READ-ME-FIRST.txt @ONLY)

set(texts COMMAND ${notepad} text ${PROJECT_BINARY_DIR}/READ-ME-FIRST.txt ${stage}/READ-ME-FIRST.txt
          COMMAND ${notepad} text ${PROJECT_SOURCE_DIR}/LICENSE ${stage}/LICENSE.txt)
file(GLOB guides ${PROJECT_SOURCE_DIR}/docs/*.md)
foreach(guide ${guides})
  get_filename_component(name ${guide} NAME_WE)
  list(APPEND texts COMMAND ${notepad} guide ${guide} ${stage}/docs/${name}.txt)
endforeach()
file(GLOB pages ${PROJECT_SOURCE_DIR}/man/man1/*.1)
foreach(page ${pages})
  get_filename_component(name ${page} NAME_WE)
  list(APPEND texts COMMAND ${notepad} man ${page} ${stage}/manual/${name}.txt
                    COMMAND ${notepad} man ${PROJECT_SOURCE_DIR}/man/ja/man1/${name}.1 ${stage}/manual/ja/${name}.txt)
endforeach()

add_custom_target(windows-zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${stage}.zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/docs ${stage}/manual/ja
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tvk> $<TARGET_FILE:tvk-check> $<TARGET_FILE:tvk-log>
          ${PROJECT_SOURCE_DIR}/samples/RENSYU00.TK ${stage}
  ${texts}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${TVK_ZIP_NAME}.zip --format=zip ${TVK_ZIP_NAME}
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  DEPENDS tvk tvk-check tvk-log ${notepad} ${PROJECT_BINARY_DIR}/READ-ME-FIRST.txt ${guides} ${pages}
  COMMENT "Packing ${TVK_ZIP_NAME}.zip"
  VERBATIM)

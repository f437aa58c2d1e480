# SPDX-License-Identifier: MIT
# The archive a Windows user unpacks and double-clicks in: the three programs beside the
# sample (found there as the current directory's when tvk.exe is started from Explorer), the
# README, the guides and the licence. cmake --build build-windows --target windows-zip
set(TVK_ZIP_NAME tvk-${PROJECT_VERSION}-windows-x64)
set(stage ${PROJECT_BINARY_DIR}/${TVK_ZIP_NAME})
file(GLOB guides ${PROJECT_SOURCE_DIR}/docs/*.md)
add_custom_target(windows-zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${stage}.zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/docs
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tvk> $<TARGET_FILE:tvk-check> $<TARGET_FILE:tvk-log>
          ${PROJECT_SOURCE_DIR}/samples/RENSYU00.TK ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
          ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy ${guides} ${stage}/docs
  COMMAND ${CMAKE_STRIP} ${stage}/tvk.exe ${stage}/tvk-check.exe ${stage}/tvk-log.exe
  COMMAND ${CMAKE_COMMAND} -E tar cf ${TVK_ZIP_NAME}.zip --format=zip ${TVK_ZIP_NAME}
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  DEPENDS tvk tvk-check tvk-log
  COMMENT "Packing ${TVK_ZIP_NAME}.zip")

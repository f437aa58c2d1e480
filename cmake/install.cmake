# SPDX-License-Identifier: MIT
# What an installation holds beside the programs (src/app installs those): the man pages,
# the sample drill and the documents. Nothing of the tests.

install(FILES samples/RENSYU00.TK DESTINATION ${CMAKE_INSTALL_DATADIR}/tvk)

# man/man1, man/ja/man1, ...: each page with the install prefix in place of PREFIX, and gzipped
# as Debian's policy wants (man reads them so everywhere). Done at install time, since
# `cmake --install --prefix` and cpack choose the prefix only then.
find_program(TVK_GZIP gzip)
file(GLOB_RECURSE man_pages RELATIVE ${PROJECT_SOURCE_DIR}/man CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.[1-9])
list(FILTER man_pages INCLUDE REGEX "(^|/)man[1-9]/[^/]+\\.[1-9]$")
set(man_staging ${PROJECT_BINARY_DIR}/man-pages)
foreach(page ${man_pages})
  get_filename_component(page_dir ${page} DIRECTORY)
  get_filename_component(page_name ${page} NAME)
  # An archive (cpack -G TGZ) is unpacked anywhere: its pages keep the word PREFIX.
  install(CODE "
    file(READ \"${PROJECT_SOURCE_DIR}/man/${page}\" text)
    if(NOT CMAKE_INSTALL_PREFIX MATCHES \"/_CPack_Packages/[^/]+/TGZ/\")
      string(REPLACE \"\\\\%PREFIX\" \"\\\\%\${CMAKE_INSTALL_PREFIX}\" text \"\${text}\")
    endif()
    file(WRITE \"${man_staging}/${page}\" \"\${text}\")")
  if(TVK_GZIP)
    install(CODE "execute_process(COMMAND \"${TVK_GZIP}\" -9nf \"${man_staging}/${page}\" COMMAND_ERROR_IS_FATAL ANY)")
    install(FILES ${man_staging}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/${page_dir})
  else()
    install(FILES ${man_staging}/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/${page_dir})
  endif()
endforeach()

# The documents keep their places relative to each other, so that their links still lead.
# CONTRIBUTING.md is for those who change tvk, not for its users.
install(FILES README.md LICENSE CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.md" PATTERN "*.png")

# What Debian wants in every package's documents: the licence as a machine-readable copyright
# file, and a changelog in its own format. Both are made from the tree, so they cannot drift.
include(${CMAKE_CURRENT_LIST_DIR}/debian_docs.cmake)

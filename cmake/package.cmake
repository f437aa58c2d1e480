# SPDX-License-Identifier: MIT
# cpack -G DEB / -G TGZ, from an installation as cmake --install makes it.

# Packages are made of what is built (the programs target suffices), not after building the
# tests as well.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_PACKAGE_NAME tvk)
set(CPACK_PACKAGE_VENDOR "the tvk authors")
set(CPACK_PACKAGE_CONTACT "${TVK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Japanese fill-in-the-blank drill from MS-DOS, in the terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "tvk runs a Japanese fill-in-the-blank drill made for MS-DOS on NEC PC-98 and
PC/AT (DOS/V) machines in today's terminals, through an emulated PC of its own.
A learner fills the underscore blanks of a problem file (.TK, Shift-JIS text)
by picking numbered choices with a key or a mouse click; questions with a wrong
pick come back until all are done, and each run is added to the history file
drilllog.dat. tvk-check checks problem files for their authors; tvk-log shows a
learner's progress and a class's results from the history files.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TVK_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries as linked (the C++ runtime, libc, terminfo), read from the programs themselves;
# PortAudio, loaded only when the card is opened, named here.
if(TVK_SOUND_CARD)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libportaudio2")
endif()
find_program(TVK_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TVK_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  message(STATUS "dpkg-shlibdeps not found (dpkg-dev): cpack -G DEB lists no library dependencies")
endif()

include(CPack)

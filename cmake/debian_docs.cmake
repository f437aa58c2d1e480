# SPDX-License-Identifier: MIT
# share/doc/tvk/copyright (the machine-readable form, made from LICENSE) and changelog.gz (a
# Debian changelog entry for this version, pointing at CHANGELOG.md).

set(TVK_PACKAGE_MAINTAINER "tvk authors <tvk@example.org>" CACHE STRING
    "Maintainer of the .deb, as Name <address>")

set(debian_docs ${PROJECT_BINARY_DIR}/debian-docs)
file(MAKE_DIRECTORY ${debian_docs})

# The format's identifier as the build machine's own dpkg states it, so that it matches the
# Debian release the package is made on.
set(copyright_format "")
if(EXISTS /usr/share/doc/dpkg/copyright)
  file(STRINGS /usr/share/doc/dpkg/copyright copyright_format LIMIT_COUNT 1 REGEX "^Format: ")
endif()
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${licence}")
set(copyright_holder "${CMAKE_MATCH_1}")
# The licence text as a field body: every line indented, empty ones as " ."
string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" licence_body "${licence}")
string(REGEX REPLACE "\n+$" "" licence_body "${licence_body}")
string(REPLACE "\n\n" "\n.\n" licence_body "${licence_body}")
string(REPLACE "\n" "\n " licence_body " ${licence_body}")
set(copyright_text "")
if(copyright_format)
  string(APPEND copyright_text "${copyright_format}\n")
endif()
string(APPEND copyright_text "Upstream-Name: tvk\n\nFiles: *\nCopyright: ${copyright_holder}\nLicense: Expat\n"
       "${licence_body}\n")
file(WRITE ${debian_docs}/copyright "${copyright_text}")

# One entry for this version; its date is the day the version was set (the project's own
# changelog tells the rest).
set(TVK_RELEASE_DATE "Mon, 21 Dec 2026 00:00:00 +0000")
file(WRITE ${debian_docs}/changelog
     "tvk (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
     "  * Release ${PROJECT_VERSION}; see CHANGELOG.md beside this file.\n\n"
     " -- ${TVK_PACKAGE_MAINTAINER}  ${TVK_RELEASE_DATE}\n")
find_program(TVK_GZIP gzip)
if(TVK_GZIP)
  install(CODE "execute_process(COMMAND \"${TVK_GZIP}\" -9nkf \"${debian_docs}/changelog\" COMMAND_ERROR_IS_FATAL ANY)")
  install(FILES ${debian_docs}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
install(FILES ${debian_docs}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

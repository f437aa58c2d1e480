# SPDX-License-Identifier: MIT
# What an installation holds beside the programs (src/app installs those): the man pages,
# the sample drill and the documents. Nothing of the tests.

install(FILES samples/RENSYU00.TK DESTINATION ${CMAKE_INSTALL_DATADIR}/tvk)

# man/man1, man/ja/man1, ...: the tree as it stands, pages only.
install(DIRECTORY man/ DESTINATION ${CMAKE_INSTALL_MANDIR} OPTIONAL FILES_MATCHING REGEX "/man[1-9]/[^/]+\\.[1-9]$")

# The documents keep their places relative to each other, so that their links still lead.
install(FILES README.md LICENSE CHANGELOG.md CONTRIBUTING.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.md" PATTERN "*.png")

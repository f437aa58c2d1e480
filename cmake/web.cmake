# SPDX-License-Identifier: MIT
# The build for a browser page with emscripten (scripts/web): the portable layers, the web
# host, the page's module, and the portable layers' unit tests run under node.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_subdirectory(src/text)
add_subdirectory(src/platform)
add_subdirectory(src/machine)
add_subdirectory(src/screen)
add_subdirectory(src/engine)
add_subdirectory(src/check)
add_subdirectory(src/host)
add_subdirectory(src/app)

enable_testing()
add_subdirectory(tests)

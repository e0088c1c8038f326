# The browser build (emscripten): the libraries the desktop finds through pkg-config and CMake
# packages are made here under the same target names, so the rest of the build reads the same.
# SDL2, Bullet and SQLite were built for the browser by scripts/web into SPOOLWRIGHT_WEB_DEPS; the
# header-only libraries come from Debian's own headers, reached through a folder of links so that
# the host's C library headers stay out of the browser's build.

set(SPOOLWRIGHT_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
  "Where scripts/web installed SDL2, Bullet and SQLite built for the browser")
set(SPOOLWRIGHT_WEB_LEVEL_DATA "${CMAKE_SOURCE_DIR}/build/release/generated/assets" CACHE PATH
  "The level data a native build made (the level builder draws with the desktop's GL, so it runs natively)")

foreach(lib SDL2 SDL2main BulletDynamics BulletCollision LinearMath sqlite3)
  if(NOT lib STREQUAL "SDL2main" AND NOT EXISTS "${SPOOLWRIGHT_WEB_DEPS}/lib/lib${lib}.a")
    message(FATAL_ERROR "web: ${SPOOLWRIGHT_WEB_DEPS}/lib/lib${lib}.a is missing; build with scripts/web")
  endif()
endforeach()

set(SW_WEB_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${SW_WEB_HOST_HEADERS}")
foreach(dir nlohmann spdlog fmt CLI glm)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "web: /usr/include/${dir} is missing; run scripts/setup")
  endif()
  if(NOT EXISTS "${SW_WEB_HOST_HEADERS}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${SW_WEB_HOST_HEADERS}/${dir}" SYMBOLIC)
  endif()
endforeach()

# What the browser's C++ library lacks of C++20 (see the files themselves).
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web/include")
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/web/include/web_compat.h"
  -Wno-deprecated-experimental-coroutine)
# The game's damaged-file rules, its record reader and its frame tasks catch what they throw; without
# this a thrown error would end the page, and a damaged save would end every visit after it. The
# browser's own exception handling (every phone browser of the last years has it) costs least.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

function(sw_web_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDE;DEFINE;LINK")
  add_library(${name} INTERFACE IMPORTED)
  target_include_directories(${name} SYSTEM INTERFACE ${arg_INCLUDE})
  target_compile_definitions(${name} INTERFACE ${arg_DEFINE})
  target_link_libraries(${name} INTERFACE ${arg_LINK})
endfunction()

sw_web_library(PkgConfig::SDL2
  INCLUDE "${SPOOLWRIGHT_WEB_DEPS}/include" "${SPOOLWRIGHT_WEB_DEPS}/include/SDL2"
  LINK "${SPOOLWRIGHT_WEB_DEPS}/lib/libSDL2.a")
# emscripten's own GL ES 3 headers; the link flags below make WebGL 2 the context.
sw_web_library(PkgConfig::GLES)
sw_web_library(PkgConfig::EGL)
# The browser has no curl: its downloads go through the page's fetch (backends/web).
sw_web_library(PkgConfig::CURL)
sw_web_library(PkgConfig::BULLET
  INCLUDE "${SPOOLWRIGHT_WEB_DEPS}/include/bullet"
  LINK
    "${SPOOLWRIGHT_WEB_DEPS}/lib/libBulletDynamics.a" "${SPOOLWRIGHT_WEB_DEPS}/lib/libBulletCollision.a"
    "${SPOOLWRIGHT_WEB_DEPS}/lib/libLinearMath.a")
sw_web_library(PkgConfig::SQLITE
  INCLUDE "${SPOOLWRIGHT_WEB_DEPS}/include"
  LINK "${SPOOLWRIGHT_WEB_DEPS}/lib/libsqlite3.a")
sw_web_library(nlohmann_json::nlohmann_json INCLUDE "${SW_WEB_HOST_HEADERS}")
# spdlog and fmt as headers only: one copy of them in the .wasm, no host library to link.
sw_web_library(spdlog::spdlog
  INCLUDE "${SW_WEB_HOST_HEADERS}"
  DEFINE SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY SPDLOG_NO_THREAD_ID)
sw_web_library(CLI11::CLI11 INCLUDE "${SW_WEB_HOST_HEADERS}")
# One thread: the browser's main thread, with no shared memory to ask the page's server for.
sw_web_library(Threads::Threads)

# The desktop's halves that have no meaning in a page: the EGL headless display, keeping Mesa's
# driver loaded, the kernel's routing tables, curl, and the system's address opener (the page
# opens its own tabs).
function(sw_web_platform_sources var)
  list(FILTER ${var} EXCLUDE REGEX
    "/backends/egl/|/backends/curl/|/gl_driver_residency\\.cpp$|/desktop_reachability\\.cpp$|/sdl_url_opener\\.cpp$")
  set(${var} ${${var}} PARENT_SCOPE)
endfunction()

# The page: the game's .wasm and .js, its resources packed once into one data file, and the
# page that loads them with a progress bar.
function(sw_web_app)
  add_executable(spoolwright src/app/web/main.cpp)
  target_compile_options(spoolwright PRIVATE ${WARNINGS})
  target_link_libraries(spoolwright PRIVATE spoolwright_boot PkgConfig::SDL2)
  set_target_properties(spoolwright PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/site")
  set(data "${CMAKE_BINARY_DIR}/site/spoolwright.data")
  target_link_options(spoolwright PRIVATE
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=0
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','FS','addRunDependency','removeRunDependency']"
    # SDL's Web Audio output calls page functions of emscripten's that nothing else pulls in (a
    # file, so that no shell or build tool reads their names' dollar signs).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/src/app/web/page_functions.json"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${SPOOLWRIGHT_WEB_LEVEL_DATA}@/generated"
    "SHELL:--exclude-file *.md"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/app/web/pre.js")
  set_property(TARGET spoolwright APPEND PROPERTY LINK_DEPENDS
    "${CMAKE_SOURCE_DIR}/src/app/web/pre.js" "${CMAKE_SOURCE_DIR}/src/app/web/index.html"
    "${CMAKE_SOURCE_DIR}/src/app/web/page_functions.json"
    "${SPOOLWRIGHT_WEB_LEVEL_DATA}/level_catalogue.bytes")
  # The legal pages are also served beside the page: the player's browser opens them in a tab.
  add_custom_command(TARGET spoolwright POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/src/app/web/index.html"
      "${CMAKE_BINARY_DIR}/site/index.html"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/assets/legal" "${CMAKE_BINARY_DIR}/site/legal")
endfunction()

# Installs the build under a scratch DESTDIR and prefix, checks the files are where a desktop looks
# for them, and starts the installed binary headless from a folder with nothing of the tree in it,
# with a home of its own: it must find its resources beside itself and keep its data under the home.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home ${WORK}/elsewhere)
set(ROOT ${WORK}/root)
set(PREFIX ${ROOT}/usr)
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${ROOT} ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

foreach(f bin/spoolwright
    share/spoolwright/data/ui.json share/spoolwright/data/levels.json share/spoolwright/fonts/Quicksand-Bold.ttf
    share/spoolwright/legal/privacy_policy.html
    share/spoolwright/targets_storage.bytes share/spoolwright/level_catalogue.bytes
    share/applications/spoolwright.desktop)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: usr/${f}")
  endif()
endforeach()
if(EXISTS ${PREFIX}/share/spoolwright/levels)
  message(FATAL_ERROR "the level sources were installed; the game reads only what the build made of them")
endif()
file(GLOB tuning RELATIVE ${SOURCE}/assets/data ${SOURCE}/assets/data/*.json)
foreach(f ${tuning})
  if(NOT EXISTS ${PREFIX}/share/spoolwright/data/${f})
    message(FATAL_ERROR "tuning file not installed: ${f}")
  endif()
endforeach()

# The menu entry starts a binary that is installed and names an icon that is.
file(STRINGS ${PREFIX}/share/applications/spoolwright.desktop exec REGEX "^Exec=")
file(STRINGS ${PREFIX}/share/applications/spoolwright.desktop icon REGEX "^Icon=")
string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec "${exec}")
string(REGEX REPLACE "^Icon=" "" icon "${icon}")
if(NOT EXISTS ${PREFIX}/bin/${exec})
  message(FATAL_ERROR "the menu entry starts \"${exec}\", which is not in bin/")
endif()
file(GLOB icons ${PREFIX}/share/icons/hicolor/*/apps/${icon}.png ${PREFIX}/share/icons/hicolor/*/apps/${icon}.svg)
if(NOT icons)
  message(FATAL_ERROR "no icon named \"${icon}\" under share/icons/hicolor")
endif()
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${PREFIX}/share/applications/spoolwright.desktop
    RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT rc EQUAL 0 OR NOT said STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${rc}\n${said}")
  endif()
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=SPOOLWRIGHT_ASSETS --unset=SPOOLWRIGHT_GENERATED_ASSETS
    --unset=XDG_DATA_HOME HOME=${WORK}/home
    ${PREFIX}/bin/spoolwright --headless --accept-consent --size 540x960 --frames 30
    --screenshot ${WORK}/installed.png --report ${WORK}/installed.json
  WORKING_DIRECTORY ${WORK}/elsewhere RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed binary failed: ${rc}")
endif()
file(READ ${WORK}/installed.json report)
string(JSON origin GET "${report}" files origin)
string(JSON resources GET "${report}" files resources)
string(JSON screen GET "${report}" screen)
if(NOT origin STREQUAL "installed" OR NOT resources STREQUAL "${PREFIX}/share/spoolwright" OR NOT screen STREQUAL "Game")
  message(FATAL_ERROR "installed run: origin=${origin} resources=${resources} screen=${screen}")
endif()
if(NOT IS_DIRECTORY ${WORK}/home/.local/share/spoolwright)
  message(FATAL_ERROR "the installed run kept no data under its home's .local/share/spoolwright")
endif()
# A PNG of the size asked for, and not one flat colour (that compresses to a few hundred bytes).
file(READ ${WORK}/installed.png head LIMIT 24 HEX)
file(SIZE ${WORK}/installed.png bytes)
if(NOT head MATCHES "^89504e470d0a1a0a0000000d49484452" OR NOT head MATCHES "0000021c000003c0$" OR bytes LESS 20000)
  message(FATAL_ERROR "installed run's picture: header ${head}, ${bytes} bytes")
endif()

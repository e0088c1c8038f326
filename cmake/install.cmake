# The desktop install: `cmake --install` lays out the binary, its resources, a menu entry and an
# icon in the usual places, and CPack wraps the same files into a Debian package.
#
#   <prefix>/bin/spoolwright
#   <prefix>/share/spoolwright/            tuning, fonts, legal texts and the built level data
#   <prefix>/share/applications/spoolwright.desktop
#   <prefix>/share/icons/hicolor/<size>x<size>/apps/spoolwright.png (scripts/make-icons renders them)
#
# The binary finds the resources from its own folder, so an install under any prefix (or DESTDIR)
# runs as it is; a binary left in its build tree reads the source tree instead.
if(EMSCRIPTEN OR SW_FILTER OR NOT TARGET spoolwright)
  return()
endif()

include(GNUInstallDirs)

set(SW_INSTALL_RESOURCES_DIR ${CMAKE_INSTALL_DATADIR}/spoolwright)
# Relative to the binary's folder, from the same variables the files are installed with.
file(RELATIVE_PATH SW_RESOURCES_FROM_BINARY /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${SW_INSTALL_RESOURCES_DIR})
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/boot/resource_folders.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  SPOOLWRIGHT_INSTALLED_ASSETS_RELATIVE="${SW_RESOURCES_FROM_BINARY}")

install(TARGETS spoolwright RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# What a run reads; the level sources and the authoring notes stay in the tree.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/data ${CMAKE_SOURCE_DIR}/assets/fonts ${CMAKE_SOURCE_DIR}/assets/legal
  DESTINATION ${SW_INSTALL_RESOURCES_DIR})
install(FILES ${GENERATED_LEVEL_FILES} DESTINATION ${SW_INSTALL_RESOURCES_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/spoolwright.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
file(GLOB SW_PNG_ICONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/icons/spoolwright-*.png)
foreach(icon ${SW_PNG_ICONS})
  # packaging/icons/spoolwright-<size>.png goes to hicolor/<size>x<size>/apps/spoolwright.png
  string(REGEX REPLACE ".*/spoolwright-([0-9]+)\\.png$" "\\1" size ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME spoolwright.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME spoolwright)
set(CPACK_PACKAGE_VENDOR "Spoolwright")
set(CPACK_PACKAGE_VERSION "1.0.0")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait one-finger 3D puzzle game of winding thread")
# The summary above is the first line; this is the text under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Each level shows a target spool; the player rebuilds it by winding thread onto
a coil (hold to spin, the finger's position leads the thread), painting it and
decorating it. The mouse is the finger. Includes a headless mode that plays
scripted runs and writes screenshots and JSON reports, for testing.")
set(SPOOLWRIGHT_PACKAGE_MAINTAINER "Spoolwright maintainers <maintainers@spoolwright.invalid>"
  CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SPOOLWRIGHT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the binary links come from dpkg-shlibdeps. Mesa's drivers are opened at run time
# through the GL dispatch libraries, so no linker record names them: without them there is no
# picture, in a window or headless.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl-mesa0, libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
# The menu and the icon caches are refreshed by the triggers of Debian's own packages.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)

if(SPOOLWRIGHT_TESTS)
  # Installs this build under a scratch DESTDIR and prefix and starts the installed binary from there.
  add_test(NAME Install_IntoPrefixRunsFromThere COMMAND ${CMAKE_COMMAND}
    -DBUILD=${CMAKE_BINARY_DIR} -DSOURCE=${CMAKE_SOURCE_DIR} -DWORK=${CMAKE_BINARY_DIR}/install_check
    -P ${CMAKE_SOURCE_DIR}/cmake/install_check.cmake)
  set_tests_properties(Install_IntoPrefixRunsFromThere PROPERTIES ENVIRONMENT "${SW_TEST_ENVIRONMENT}")
endif()

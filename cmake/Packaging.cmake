# Installation and the Debian packages (CPack, `cpack` in the build directory):
#   quelmarind       (component engine) the engine, qmd-pack, their manual pages, the script
#                    reference, the editor definitions and the Lua modules shipped for games
#   quelmarind-spot  (component game) the sample game, its launcher, menu entry and icons
# Installed layout, below the prefix (/usr for the packages):
#   games/quelmarind                        the engine; it finds the Lua modules for games in
#   share/quelmarind/stdlib/                 ../share/quelmarind/stdlib from its own directory
#   share/quelmarind/quelmarind.d.lua       the editor definitions
#   bin/qmd-pack
#   share/doc/quelmarind/                   the script reference (script-api.md, script-api/)
#   share/man/man6/quelmarind.6.gz, share/man/man1/qmd-pack.1.gz
#   games/quelmarind-spot                   the launcher: games/quelmarind on the game below
#   share/games/quelmarind-spot/            the sample game (sc/, img/, xml/, sound/)
#   share/applications/quelmarind-spot.desktop
#   share/icons/hicolor/{48x48,64x64}/apps/quelmarind-spot.png
#   share/man/man6/quelmarind-spot.6.gz
# The manual pages are made from the README (tools/man-pages.lua), into the build's
# packaging/man/; the test docs.man_pages holds them to the README and to the programs' --help.

set(QMD_PACKAGE_CONTACT "Quelmarind developers <quelmarind@example.org>")
set(QMD_GAME quelmarind-spot)
set(QMD_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
set(QMD_MAN_PAGES quelmarind.6 qmd-pack.1 ${QMD_GAME}.6)

set(QMD_MAN_SOURCES)
foreach(page ${QMD_MAN_PAGES})
  list(APPEND QMD_MAN_SOURCES ${QMD_PACKAGING_DIR}/man/${page})
endforeach()
add_custom_command(OUTPUT ${QMD_MAN_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QMD_PACKAGING_DIR}/man
  COMMAND lua5.1 tools/man-pages.lua write README.md ${QMD_PACKAGING_DIR}/man
  DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/tools/man-pages.lua
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "Writing the manual pages from the README")

# Compressed manual pages and changelog, and the game's icons from its asset generator.
set(QMD_PACKAGING_FILES)
foreach(page ${QMD_MAN_PAGES})
  set(out ${QMD_PACKAGING_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND gzip -9n -c ${QMD_PACKAGING_DIR}/man/${page} > ${out}
    DEPENDS ${QMD_PACKAGING_DIR}/man/${page}
    COMMENT "Compressing the manual page ${page}")
  list(APPEND QMD_PACKAGING_FILES ${out})
endforeach()
configure_file(packaging/changelog.in ${QMD_PACKAGING_DIR}/changelog @ONLY)
add_custom_command(OUTPUT ${QMD_PACKAGING_DIR}/changelog.gz
  COMMAND gzip -9n -c ${QMD_PACKAGING_DIR}/changelog > ${QMD_PACKAGING_DIR}/changelog.gz
  DEPENDS ${QMD_PACKAGING_DIR}/changelog
  COMMENT "Compressing the package changelog")
list(APPEND QMD_PACKAGING_FILES ${QMD_PACKAGING_DIR}/changelog.gz)
foreach(size 48 64)
  set(out ${QMD_PACKAGING_DIR}/icons/${size}x${size}/${QMD_GAME}.png)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QMD_PACKAGING_DIR}/icons/${size}x${size}
    COMMAND qmd-demo-assets --icon ${size} ${out}
    DEPENDS qmd-demo-assets
    COMMENT "Drawing the ${size}x${size} game icon")
  list(APPEND QMD_PACKAGING_FILES ${out})
endforeach()
add_custom_target(packaging-files ALL DEPENDS ${QMD_PACKAGING_FILES})

# The engine and tools.
install(TARGETS quelmarind DESTINATION games COMPONENT engine)
install(TARGETS qmd-pack DESTINATION bin COMPONENT engine)
if(EXISTS ${PROJECT_SOURCE_DIR}/stdlib)
  install(DIRECTORY stdlib/ DESTINATION share/quelmarind/stdlib COMPONENT engine
    FILES_MATCHING PATTERN "*.lua")
endif()
install(FILES docs/quelmarind.d.lua DESTINATION share/quelmarind COMPONENT engine)
install(FILES packaging/quelmarind.lintian-overrides DESTINATION share/lintian/overrides
  RENAME quelmarind COMPONENT engine)
install(FILES docs/script-api.md DESTINATION share/doc/quelmarind COMPONENT engine)
install(DIRECTORY docs/script-api DESTINATION share/doc/quelmarind COMPONENT engine)
install(FILES ${QMD_PACKAGING_DIR}/man/quelmarind.6.gz DESTINATION share/man/man6
  COMPONENT engine)
install(FILES ${QMD_PACKAGING_DIR}/man/qmd-pack.1.gz DESTINATION share/man/man1
  COMPONENT engine)

# The sample game, as the build generates it beside the engine (its empty conf/ stays out: an
# installed game saves in the player's data directory).
foreach(dir sc img xml sound)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/${dir} DESTINATION share/games/${QMD_GAME}
    COMPONENT game PATTERN ".generated" EXCLUDE)
endforeach()
install(PROGRAMS packaging/${QMD_GAME}.sh DESTINATION games RENAME ${QMD_GAME} COMPONENT game)
install(FILES packaging/${QMD_GAME}.desktop DESTINATION share/applications COMPONENT game)
foreach(size 48 64)
  install(FILES ${QMD_PACKAGING_DIR}/icons/${size}x${size}/${QMD_GAME}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps COMPONENT game)
endforeach()
install(FILES ${QMD_PACKAGING_DIR}/man/${QMD_GAME}.6.gz DESTINATION share/man/man6
  COMPONENT game)

foreach(component engine game)
  if(component STREQUAL "engine")
    set(package quelmarind)
  else()
    set(package ${QMD_GAME})
  endif()
  install(FILES packaging/copyright ${QMD_PACKAGING_DIR}/changelog.gz
    DESTINATION share/doc/${package} COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quelmarind)
set(CPACK_PACKAGE_VENDOR "Quelmarind")
set(CPACK_PACKAGE_CONTACT "${QMD_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_COMPONENTS_ALL engine game)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The engine's dependencies on Debian's libraries are computed from its programs
# (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_DEBIAN_ENGINE_PACKAGE_NAME quelmarind)
set(CPACK_DEBIAN_ENGINE_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENGINE_DESCRIPTION
  "runtime for touch-screen games written in Lua
Quelmarind runs games written in Lua 5.1 for 240 x 320 touch screens: it owns
the screen, the input, the sound and the interpreter, and runs a game's
scripts, which build screens from widgets, animate sprites and play music and
sound. The package holds the engine (quelmarind), the tool that prepares a
game's script and data files (qmd-pack), the script reference, the editor
definitions for the Lua language server and the Lua modules shipped for games.")
set(CPACK_DEBIAN_GAME_PACKAGE_NAME ${QMD_GAME})
set(CPACK_DEBIAN_GAME_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "quelmarind (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_GAME_DESCRIPTION
  "spot-the-difference puzzle for Quelmarind
Two pictures, one above the other, differ in five to seven places: tap the
differences before the time runs out. Ten pictures, hints, a time bonus and
the five best scores. Made for a 240 x 320 touch screen; on a desktop the
mouse is the stylus. Start it from the applications menu or with
quelmarind-spot.")
include(CPack)

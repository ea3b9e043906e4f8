# cmake --install and the Debian package (cpack -G DEB). The program goes to bin/ and its data folder
# to share/bubble-siege/, where the program looks for it (../share/bubble-siege beside itself), so an
# installed prefix can be moved. The layout is fixed for that reason (not taken from GNUInstallDirs).
set(BUBBLE_APP_ID org.bubblesiege.BubbleSiege)
set(BUBBLE_DIST ${CMAKE_BINARY_DIR}/dist)
# The builder of a package sets the maintainer: cmake -DBUBBLE_MAINTAINER="Name <address>".
set(BUBBLE_MAINTAINER "Bubble Siege developers <maintainers@bubble-siege.invalid>"
  CACHE STRING "The Debian package's Maintainer field (and the changelog's signature)")

# The program goes to bin/, or to games/ under /usr (Debian's place for games, the package's prefix);
# it finds its data as ../share/bubble-siege from either. The folder is chosen when installing.
install(CODE "set(BUBBLE_BINDIR bin)\nif(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")\n  set(BUBBLE_BINDIR games)\nendif()")
install(TARGETS bubble-siege RUNTIME DESTINATION "\${BUBBLE_BINDIR}")
# Scenes, templates and asset records from the source tree; the art as built PNGs, not as SVG sources;
# the sound catalogue, but the sounds as built files, not as the scripts that make them.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/bubble-siege PATTERN art EXCLUDE PATTERN "*.py" EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION share/bubble-siege)

# The application icon, rasterised from the game's own SVG.
set(BUBBLE_ICON_SVG ${CMAKE_SOURCE_DIR}/dist/bubble-siege.svg)
set(BUBBLE_ICONS)
foreach(size 256 512)
  set(png ${BUBBLE_DIST}/icons/${size}x${size}/bubble-siege.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${BUBBLE_DIST}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${BUBBLE_ICON_SVG}
    DEPENDS ${BUBBLE_ICON_SVG}
    COMMENT "Rasterising the ${size}x${size} icon"
    VERBATIM)
  list(APPEND BUBBLE_ICONS ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${BUBBLE_ICON_SVG} DESTINATION share/icons/hicolor/scalable/apps)

# The man page, made from --help and --version.
find_program(HELP2MAN help2man)
set(BUBBLE_MAN)
if(HELP2MAN)
  set(BUBBLE_MAN ${BUBBLE_DIST}/bubble-siege.6.gz)
  add_custom_command(OUTPUT ${BUBBLE_MAN}
    COMMAND ${HELP2MAN} --no-info --section 6 --source "Bubble Siege ${PROJECT_VERSION}" --version-string ${PROJECT_VERSION}
      --name "portrait bubble-shooter battle game" --include ${CMAKE_SOURCE_DIR}/dist/bubble-siege.h2m
      --output ${BUBBLE_DIST}/bubble-siege.6 $<TARGET_FILE:bubble-siege>
    COMMAND gzip -n -9 -f ${BUBBLE_DIST}/bubble-siege.6
    DEPENDS bubble-siege ${CMAKE_SOURCE_DIR}/dist/bubble-siege.h2m
    COMMENT "Writing the man page from --help"
    VERBATIM)
  install(FILES ${BUBBLE_MAN} DESTINATION share/man/man6)
else()
  message(WARNING "help2man not found: no man page is built or installed (install help2man)")
endif()
add_custom_target(dist ALL DEPENDS ${BUBBLE_ICONS} ${BUBBLE_MAN} ${BUBBLE_DIST}/changelog.gz)

# The package's copyright file and changelog (the changelog names the maintainer, so it is made here).
set(BUBBLE_CHANGELOG ${BUBBLE_DIST}/changelog.gz)
configure_file(${CMAKE_SOURCE_DIR}/dist/changelog ${BUBBLE_DIST}/changelog @ONLY)
add_custom_command(OUTPUT ${BUBBLE_CHANGELOG}
  COMMAND gzip -n -9 -c ${BUBBLE_DIST}/changelog > ${BUBBLE_CHANGELOG}
  DEPENDS ${BUBBLE_DIST}/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
install(FILES ${CMAKE_SOURCE_DIR}/dist/copyright ${BUBBLE_CHANGELOG} DESTINATION share/doc/bubble-siege)

configure_file(${CMAKE_SOURCE_DIR}/dist/${BUBBLE_APP_ID}.metainfo.xml ${BUBBLE_DIST}/${BUBBLE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${BUBBLE_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${BUBBLE_DIST}/${BUBBLE_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# cpack -G DEB in a build folder. Depends comes from the linked shared libraries (dpkg-shlibdeps) plus
# the font that fontconfig finds at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bubble-siege)
set(CPACK_PACKAGE_VENDOR "Bubble Siege developers")
set(CPACK_PACKAGE_CONTACT "${BUBBLE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait bubble-shooter battle game")
set(CPACK_PACKAGE_INSTALL_DIRECTORY bubble-siege)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BUBBLE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_PACKAGE_DESCRIPTION "Buy units at the purchase slots, drag to aim along the dotted path that
rebounds from the screen edges, and release to shoot them into a hexagonal
grid. Three connected units of a kind merge into a stronger one, and your
units fight their way to the wall that creeps down towards you. Between
battles a main menu sells unit kinds and upgrades for gems.")
include(CPack)

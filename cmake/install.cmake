# What `cmake --install` puts where (the folders are in cmake/install_dirs.cmake),
# and the Debian package CPack makes of it.

# The folders an install makes are rwxr-xr-x whatever the umask of the one who builds,
# so that the package is the same for everyone.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS garage RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${GARAGE_CONTENT_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/garage)
install(FILES ${PROJECT_SOURCE_DIR}/scripts/visit.garage DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(TARGET garage-window)
  install(TARGETS garage-window RUNTIME DESTINATION ${GARAGE_INSTALL_WINDOW_PROGRAM_DIR})
endif()
if(GARAGE_FRONTEND)
  install(FILES ${PROJECT_SOURCE_DIR}/data/garage.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/data/org.garage_game.garage.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  # The icon theme's fallback, hicolor (tools/make_icons.py draws the sizes).
  foreach(size 48 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/data/icons/garage-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME garage.png)
  endforeach()
  # Labels are drawn in a font found at run time.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
endif()

# The manual and the changelog, compressed as Debian has them: gzip -9, with no name
# or time in the header, so that two builds give the same bytes.
find_program(GARAGE_GZIP gzip REQUIRED)
function(garage_install_gzipped source destination name)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/compressed/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${CMAKE_CURRENT_BINARY_DIR}/compressed/${name}
    COMMAND ${GARAGE_GZIP} -9nf ${CMAKE_CURRENT_BINARY_DIR}/compressed/${name}
    DEPENDS ${source} VERBATIM)
  add_custom_target(compressed_${name} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${destination})
endfunction()
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/compressed)

set(GARAGE_INSTALLED_EXAMPLES ${CMAKE_INSTALL_FULL_DOCDIR}/examples)
configure_file(${PROJECT_SOURCE_DIR}/data/garage.6.in ${CMAKE_CURRENT_BINARY_DIR}/garage.6 @ONLY)
garage_install_gzipped(${CMAKE_CURRENT_BINARY_DIR}/garage.6 ${CMAKE_INSTALL_MANDIR}/man6 garage.6)

# The changelog names the version it describes last; a package of another version
# would contradict it.
set(changelog ${PROJECT_SOURCE_DIR}/data/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^garage \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/debian/changelog begins with \"${changelog_top}\", not with version ${PROJECT_VERSION}")
endif()
# A package built here is native (its version has no Debian revision), and such a
# package's changelog is changelog.gz.
garage_install_gzipped(${changelog} ${CMAKE_INSTALL_DOCDIR} changelog)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME garage)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small driving game: pick two cars in the garage and race them")
set(CPACK_PACKAGE_DESCRIPTION "In the garage you pick one vehicle in each of two rows of 40 and watch
its preview with its mass, torque, top speed and grip; a level button
starts a race between exactly the two vehicles you picked: row 1's car is
player 1's, row 2's is player 2's, or the computer's until player 2 drives.
Each of the three levels (a meadow, desert dunes, a night city with ramps)
has a countdown, a finish line and a result panel with both times, slow
motion, music, a playlist player with volume, mute, next and previous, and
restart and menu buttons that every second time show a full-screen test
advertisement first.

Two players share one screen: the keys W/S and Up/Down, four touch pedals,
or a game controller each, in English and Turkish. The garage command also
runs the game headless from a script, which prints what happens.

The physics is Box2D 2.4.1, compiled into the programs from Debian's source
package box2d ${GARAGE_BOX2D_DEBIAN_VERSION}.")
set(CPACK_PACKAGE_CONTACT "The garage developers <garage-dev@garage-game.org>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the program links come from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

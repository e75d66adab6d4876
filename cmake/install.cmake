# What `cmake --install` puts where (GNUInstallDirs), and the Debian package CPack
# makes of it. The program finds its content at ../share/garage from bin/.
install(TARGETS garage RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${GARAGE_CONTENT_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/garage)
install(FILES ${PROJECT_SOURCE_DIR}/scripts/visit.garage DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
if(TARGET garage-window)
  # garage hands windows to the program beside it.
  install(TARGETS garage-window RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(GARAGE_FRONTEND)
  install(FILES ${PROJECT_SOURCE_DIR}/data/garage.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  # The icon theme's fallback, hicolor (tools/make_icons.py draws the sizes).
  foreach(size 48 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/data/icons/garage-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME garage.png)
  endforeach()
  # Labels are drawn in a font found at run time.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME garage)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small driving game: pick two vehicles in the garage and drive a level")
set(CPACK_PACKAGE_CONTACT "garage developers <garage@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the program links come from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

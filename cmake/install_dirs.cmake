# Where an install puts the program, its window program and its content
# (GNUInstallDirs: bin/garage, libexec/garage/garage-window, share/garage; the
# package preset has games/garage, as Debian keeps games), and the paths by which the
# programs find the others: from their own folders, as a moved install still has
# them, else at the configured place.
include(GNUInstallDirs)
set(GARAGE_INSTALL_WINDOW_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/garage)
set(GARAGE_INSTALLED_CONTENT ${CMAKE_INSTALL_FULL_DATADIR}/garage)
set(GARAGE_INSTALLED_WINDOW_PROGRAM ${CMAKE_INSTALL_FULL_LIBEXECDIR}/garage/garage-window)
file(RELATIVE_PATH GARAGE_CONTENT_BESIDE_EXECUTABLE ${CMAKE_INSTALL_FULL_BINDIR} ${GARAGE_INSTALLED_CONTENT})
file(RELATIVE_PATH GARAGE_WINDOW_PROGRAM_BESIDE_EXECUTABLE ${CMAKE_INSTALL_FULL_BINDIR} ${GARAGE_INSTALLED_WINDOW_PROGRAM})
file(RELATIVE_PATH GARAGE_CONTENT_BESIDE_WINDOW_PROGRAM ${CMAKE_INSTALL_FULL_LIBEXECDIR}/garage ${GARAGE_INSTALLED_CONTENT})

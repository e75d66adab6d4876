# Writes OUTPUT, a header with the version and the commit for --version: COMMIT when
# given, else what git says of the checkout at SOURCE (nothing outside one). The file
# is written only when its text changes, so that an unchanged commit rebuilds nothing.
cmake_minimum_required(VERSION 3.25)
set(commit "${COMMIT}")
if(commit STREQUAL "")
  find_package(Git QUIET)
  if(Git_FOUND)
    # A source folder that is not itself the top of a checkout (a tarball unpacked
    # inside another one) has no commit of its own.
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE} rev-parse --show-toplevel
      OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    file(REAL_PATH ${SOURCE} source)
    if(top AND top STREQUAL source)
      execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE} describe --always --dirty --abbrev=12
        OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
  endif()
endif()
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "#pragma once\n\n// Written by cmake/version_header.cmake.\n#define GARAGE_VERSION \"@VERSION@\"\n#define GARAGE_COMMIT \"@commit@\"\n" @ONLY)

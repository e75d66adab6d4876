# Box2D 2.4.1, compiled here from Debian's source package for every target alike:
# with no fused multiply-add contraction, and sin and cos of our own and atan2 through
# the double function (engine/src/physics/box2d_trig.h), a race comes out
# bit-identical on x86-64, aarch64, armhf and WebAssembly. scripts/box2d_source.sh unpacks the source into
# .cache/box2d; configuring runs it when the folder is missing.
set(GARAGE_BOX2D_SOURCE "${CMAKE_SOURCE_DIR}/.cache/box2d/box2d-2.4.1" CACHE PATH
    "Box2D 2.4.1 sources, as Debian's source package unpacks them")
if(NOT EXISTS "${GARAGE_BOX2D_SOURCE}/include/box2d/box2d.h")
  execute_process(COMMAND "${CMAKE_SOURCE_DIR}/scripts/box2d_source.sh" RESULT_VARIABLE fetched)
  if(NOT fetched EQUAL 0 OR NOT EXISTS "${GARAGE_BOX2D_SOURCE}/include/box2d/box2d.h")
    message(FATAL_ERROR "no Box2D 2.4.1 source in ${GARAGE_BOX2D_SOURCE}: run scripts/box2d_source.sh as root once")
  endif()
endif()

# The Debian version of the source, which the package's description names: CPack
# cannot write a Built-Using field (nor does Debian's policy ask for one where the
# licence is Expat).
set(box2d_changelog "${GARAGE_BOX2D_SOURCE}/debian/changelog")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${box2d_changelog})
file(STRINGS ${box2d_changelog} box2d_changelog_top LIMIT_COUNT 1)
if(NOT box2d_changelog_top MATCHES "^box2d \\((2\\.4\\.1-[^)]+)\\) ")
  message(FATAL_ERROR "${box2d_changelog} begins with \"${box2d_changelog_top}\", not with a Debian version of Box2D 2.4.1")
endif()
set(GARAGE_BOX2D_DEBIAN_VERSION ${CMAKE_MATCH_1})

file(GLOB GARAGE_BOX2D_SOURCES CONFIGURE_DEPENDS ${GARAGE_BOX2D_SOURCE}/src/*/*.cpp)
list(REMOVE_ITEM GARAGE_BOX2D_SOURCES ${GARAGE_BOX2D_SOURCE}/src/common/b2_timer.cpp)
add_library(garage_box2d STATIC ${GARAGE_BOX2D_SOURCES} ${CMAKE_SOURCE_DIR}/engine/src/physics/box2d_timer.cpp)
target_include_directories(garage_box2d SYSTEM PUBLIC ${GARAGE_BOX2D_SOURCE}/include)
target_include_directories(garage_box2d PRIVATE ${GARAGE_BOX2D_SOURCE}/src)
# Someone else's code: our warnings are not its business.
target_compile_options(garage_box2d PRIVATE -w -ffp-contract=off
  -include ${CMAKE_SOURCE_DIR}/engine/src/physics/box2d_trig.h)
target_compile_definitions(garage_box2d PRIVATE GARAGE_BOX2D_TRIG)
# The broadphase's margin around a body, for cars in metres (the header says why).
set_source_files_properties(${GARAGE_BOX2D_SOURCE}/src/collision/b2_dynamic_tree.cpp PROPERTIES
  COMPILE_OPTIONS "-include;${CMAKE_SOURCE_DIR}/engine/src/physics/box2d_broadphase.h")
# Its b2Joint::Destroy reads the joint's type after running its destructor, which the
# sanitizers' vptr check stops at; the read is of a plain member, so that one check is
# left out for its code alone.
target_compile_options(garage_box2d PRIVATE -fno-sanitize=vptr)

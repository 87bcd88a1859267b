# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) on the staged install trees before
# the Debian packages are written: checks the layout, strips the ELF files as
# dh_strip does, and sets the program package's dependencies.
#
# dpkg-shlibdeps runs here rather than inside CPack, whose own run would also
# give the package ldconfig calls in maintainer scripts it does not need (the
# module in /usr/lib/chromalia is no public library).

set(stage "${CPACK_TEMPORARY_DIRECTORY}")
set(game "${stage}/game")
if(NOT IS_DIRECTORY "${game}")
  message(FATAL_ERROR "No staged component 'game' in ${stage}")
endif()

# Paths compiled into the program (fallbacks after those relative to it) and
# the package must agree, and Debian keeps games in /usr/games.
if(NOT CPACK_CHROMALIA_INSTALL_PREFIX STREQUAL "/usr" OR NOT EXISTS "${game}/usr/games/chromalia")
  message(FATAL_ERROR "The Debian packages need a tree configured with "
    "-DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games (see README.md)")
endif()

# Debian's packages are built with Debian's flags (cmake/ChromaliaOptions.cmake).
if(NOT CPACK_CHROMALIA_HARDENING STREQUAL "dpkg-buildflags")
  message(FATAL_ERROR "The Debian packages need a release tree hardened with dpkg-buildflags "
    "(package dpkg-dev); this tree was configured without it. Install dpkg-dev and configure "
    "the release tree again.")
endif()

find_program(strip NAMES strip REQUIRED)
find_program(shlibdeps NAMES dpkg-shlibdeps REQUIRED)
find_program(file_tool NAMES file REQUIRED)

file(GLOB_RECURSE staged LIST_DIRECTORIES false "${game}/*")
set(elf_files)
foreach(f IN LISTS staged)
  if(IS_SYMLINK "${f}")
    continue()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C "${file_tool}" -b "${f}"
    OUTPUT_VARIABLE kind COMMAND_ERROR_IS_FATAL ANY)
  if(kind MATCHES "^ELF")
    # Debian strips modules of their unneeded symbols too; .comment and
    # .note carry nothing a player needs.
    set(how --remove-section=.comment --remove-section=.note)
    if(kind MATCHES "shared object" AND NOT kind MATCHES "pie executable")
      list(APPEND how --strip-unneeded)
    endif()
    execute_process(COMMAND "${strip}" ${how} "${f}" COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND elf_files "${f}")
  endif()
endforeach()
if(NOT elf_files)
  message(FATAL_ERROR "No program in the staged component 'game'")
endif()

# dpkg-shlibdeps wants to run inside a source tree.
set(work "${stage}/shlibdeps")
file(MAKE_DIRECTORY "${work}/debian")
file(TOUCH "${work}/debian/control")
execute_process(COMMAND "${shlibdeps}" -O ${elf_files}
  WORKING_DIRECTORY "${work}"
  OUTPUT_VARIABLE found ERROR_VARIABLE problems RESULT_VARIABLE code OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE "${work}")
if(NOT code EQUAL 0 OR NOT found MATCHES "shlibs:Depends=")
  message(FATAL_ERROR "dpkg-shlibdeps failed: ${problems}")
endif()
string(REGEX REPLACE "^.*shlibs:Depends=" "" found "${found}")
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "${found}, ${CPACK_CHROMALIA_RUNTIME_DEPENDS}")
message(STATUS "chromalia depends on ${CPACK_DEBIAN_GAME_PACKAGE_DEPENDS}")

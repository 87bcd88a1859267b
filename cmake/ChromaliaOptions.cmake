# Compiler settings shared by every target of the project.
option(CHROMALIA_WERROR "Treat warnings as errors" OFF)
option(CHROMALIA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_library(chromalia_options INTERFACE)
target_compile_options(chromalia_options INTERFACE -Wall -Wextra
  $<$<BOOL:${CHROMALIA_WERROR}>:-Werror>)
target_include_directories(chromalia_options INTERFACE "${PROJECT_SOURCE_DIR}")

# A finding of any sanitizer ends the run with an error, never just a line on
# stderr that a passing test or fuzzer would hide.
if(CHROMALIA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# Fuzz builds instrument every library for coverage; the targets add the
# libFuzzer driver themselves. -O1 (assertions stay on): unoptimised, the
# instrumented pixel loops take most of the time of a large input.
if(CHROMALIA_BUILD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all -O1)
  add_link_options(-fsanitize=address,undefined)
endif()

# Release builds (the one played and the one packaged) are hardened the way
# Debian builds its packages: fortify, stack protector, relro, bind-now, PIE.
# The flags come from dpkg-buildflags where it is installed; elsewhere the
# same hardening is set by hand, and only the Debian packages insist on dpkg
# (cmake/ChromaliaDebianStage.cmake reads CHROMALIA_HARDENING). The
# optimisation level and debug info stay the build type's own.
set(CHROMALIA_HARDENING "")
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT CHROMALIA_SANITIZE AND NOT CHROMALIA_BUILD_FUZZ)
  # Along PATH only, so that a configure can be told to do without it.
  find_program(CHROMALIA_DPKG_BUILDFLAGS dpkg-buildflags NO_CMAKE_SYSTEM_PATH)
  if(CHROMALIA_DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                "${CHROMALIA_DPKG_BUILDFLAGS}" --get ${kind}
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(FILTER flags EXCLUDE REGEX "^-(O.*|g)$")
      set(hardening_${kind} ${flags})
    endforeach()
    set(CHROMALIA_HARDENING dpkg-buildflags)
  else()
    # What Debian's compiler and dpkg-buildflags give together, PIE included.
    include(CheckCXXCompilerFlag)
    include(CheckPIESupported)
    set(hardening_CPPFLAGS -D_FORTIFY_SOURCE=2)
    set(hardening_CFLAGS -fstack-protector-strong -Wformat -Werror=format-security)
    foreach(flag -fstack-clash-protection -fcf-protection)
      string(MAKE_C_IDENTIFIER "has${flag}" has_flag)
      check_cxx_compiler_flag(${flag} ${has_flag})
      if(${has_flag})
        list(APPEND hardening_CFLAGS ${flag})
      endif()
    endforeach()
    set(hardening_CXXFLAGS ${hardening_CFLAGS})
    set(hardening_LDFLAGS -Wl,-z,relro -Wl,-z,now)
    check_pie_supported(LANGUAGES C CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    set(CHROMALIA_HARDENING manual)
  endif()
  add_compile_options(
    "$<$<COMPILE_LANGUAGE:C,CXX>:${hardening_CPPFLAGS}>"
    "$<$<COMPILE_LANGUAGE:C>:${hardening_CFLAGS}>"
    "$<$<COMPILE_LANGUAGE:CXX>:${hardening_CXXFLAGS}>")
  add_link_options(${hardening_LDFLAGS})
  if(CHROMALIA_HARDENING STREQUAL "dpkg-buildflags")
    message(STATUS "Hardening flags from dpkg-buildflags")
  else()
    message(STATUS "Hardening flags set by hand: dpkg-buildflags not found (the Debian packages need it)")
  endif()
endif()

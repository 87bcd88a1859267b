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

# Globbed sources keep each subsystem's file list in its own folder.
function(chromalia_sources out)
  set(files)
  foreach(pattern IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${pattern}")
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Fuzz builds instrument every library for coverage; the targets add the
# libFuzzer driver themselves. -O1 (assertions stay on): unoptimised, the
# instrumented pixel loops take most of the time of a large input.
if(CHROMALIA_BUILD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all -O1)
  add_link_options(-fsanitize=address,undefined)
endif()

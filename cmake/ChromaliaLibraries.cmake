# Library files beside the program: 32-bit PE resource-only DLLs made at build
# time by tools/reswriter (mkresdll), so Windows' own loader reads them too.
#
#   chromalia_add_resource_dll(OUTPUT <file name, e.g. MMRES.DLL>
#                              ENTRIES <type> <name> <file> [<type> <name> <file> ...]
#                              [DEPENDS <targets...>])
#
# <type> is a number (2 = bitmap) or a string (WAVE, AVIVIDEO); names are
# stored in upper case. A .bmp given as type 2 is stored as its bare DIB.
# Writes ${CHROMALIA_RUNTIME_DIR}/<file name>, part of ALL through the target
# dll_<file name with . replaced by _>, and lists the file in the global
# property CHROMALIA_RUNTIME_FILES and the target in CHROMALIA_RUNTIME_DLL_TARGETS.
function(chromalia_add_resource_dll)
  cmake_parse_arguments(D "" "OUTPUT" "ENTRIES;DEPENDS" ${ARGN})
  if(NOT D_OUTPUT OR D_OUTPUT MATCHES "[/\\\\]")
    message(FATAL_ERROR "chromalia_add_resource_dll: OUTPUT must be a bare file name")
  endif()
  list(LENGTH D_ENTRIES count)
  math(EXPR rest "${count} % 3")
  if(count EQUAL 0 OR NOT rest EQUAL 0)
    message(FATAL_ERROR "chromalia_add_resource_dll(${D_OUTPUT}): ENTRIES takes triples <type> <name> <file>")
  endif()

  set(args)
  set(files)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 3)
    math(EXPR n "${i} + 1")
    math(EXPR f "${i} + 2")
    list(GET D_ENTRIES ${i} type)
    list(GET D_ENTRIES ${n} name)
    list(GET D_ENTRIES ${f} file)
    get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND args "${type}" "${name}" "${file}")
    list(APPEND files "${file}")
  endforeach()

  set(out "${CHROMALIA_RUNTIME_DIR}/${D_OUTPUT}")
  string(REPLACE "." "_" target "dll_${D_OUTPUT}")
  chromalia_run_generator(${target} ALL TOOL mkresdll ARGS -o "${out}" -- ${args} OUTPUT "${out}"
    DEPENDS ${files} ${D_DEPENDS}
    COMMENT "Writing library ${D_OUTPUT}")
  if(D_DEPENDS)
    add_dependencies(${target} ${D_DEPENDS})
  endif()
  set_property(GLOBAL APPEND PROPERTY CHROMALIA_RUNTIME_FILES "${out}")
  set_property(GLOBAL APPEND PROPERTY CHROMALIA_RUNTIME_DLL_TARGETS ${target})
endfunction()


# The program's own resource module: files registered by any folder and built
# into the executable, found at run time by type and name.
#
#   chromalia_add_resource(TYPE <2|WAVE|AVIVIDEO|...> NAME <name> FILE <path>
#                          [SKIP <bytes>] [GENERATED_BY <target>])
#
# A numeric TYPE is a resource type number (2 = bitmap). SKIP drops a leading
# header, e.g. the 14-byte file header of a .bmp to store the bare DIB as
# bitmap resources are stored.
function(chromalia_add_resource)
  cmake_parse_arguments(R "" "TYPE;NAME;FILE;SKIP;GENERATED_BY" "" ${ARGN})
  if(NOT R_SKIP)
    set(R_SKIP 0)
  endif()
  set_property(GLOBAL APPEND PROPERTY CHROMALIA_RESOURCES "${R_TYPE}|${R_NAME}|${R_FILE}|${R_SKIP}")
  if(R_GENERATED_BY)
    set_property(GLOBAL APPEND PROPERTY CHROMALIA_RESOURCE_TARGETS ${R_GENERATED_BY})
  endif()
endfunction()

# Makes the static library `chromalia_assets` from everything registered so far.
function(chromalia_embed_resources)
  get_property(entries GLOBAL PROPERTY CHROMALIA_RESOURCES)
  get_property(gen_targets GLOBAL PROPERTY CHROMALIA_RESOURCE_TARGETS)
  set(asm "${CMAKE_CURRENT_BINARY_DIR}/embedded_resources.S")
  set(table "${CMAKE_CURRENT_BINARY_DIR}/embedded_resources.cpp")
  set(asm_text "// generated: the program's own resources\n.section .rodata\n")
  set(decl "")
  set(rows "")
  set(deps "")
  set(i 0)
  foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 type)
    list(GET fields 1 name)
    list(GET fields 2 file)
    list(GET fields 3 skip)
    list(APPEND deps "${file}")
    string(APPEND asm_text ".balign 16\n.global chromalia_res_${i}\nchromalia_res_${i}:\n.incbin \"${file}\", ${skip}\n.global chromalia_res_${i}_end\nchromalia_res_${i}_end:\n")
    string(APPEND decl "extern const unsigned char chromalia_res_${i}[];\nextern const unsigned char chromalia_res_${i}_end[];\n")
    if(type MATCHES "^[0-9]+$")
      string(APPEND rows "    {${type}, \"\", \"${name}\", chromalia_res_${i}, chromalia_res_${i}_end},\n")
    else()
      string(APPEND rows "    {0, \"${type}\", \"${name}\", chromalia_res_${i}, chromalia_res_${i}_end},\n")
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
  string(APPEND asm_text ".section .note.GNU-stack,\"\",@progbits\n")
  if(i EQUAL 0)
    set(rows "    {0, \"\", \"\", nullptr, nullptr},\n")
  endif()
  file(CONFIGURE OUTPUT "${asm}" CONTENT "${asm_text}")
  file(CONFIGURE OUTPUT "${table}" CONTENT
"// generated: table of the program's own resources
#include \"platform/resources/EmbeddedModule.h\"
extern \"C\" {
${decl}}
namespace platform {
const EmbeddedResource kEmbeddedResources[] = {
${rows}};
const std::size_t kEmbeddedResourceCount = ${i};
}
")
  set_source_files_properties("${asm}" PROPERTIES OBJECT_DEPENDS "${deps}")
  add_library(chromalia_assets STATIC "${asm}" "${table}"
    "${PROJECT_SOURCE_DIR}/platform/resources/EmbeddedModule.cpp")
  target_link_libraries(chromalia_assets PUBLIC platform_resources)
  if(gen_targets)
    list(REMOVE_DUPLICATES gen_targets)
    add_dependencies(chromalia_assets ${gen_targets})
  endif()
endfunction()

# Runs a build-time generator (tools/):
#
#   chromalia_run_generator(<target> TOOL <generator> OUTPUT <files...>
#                           [ARGS <arguments...>] [DEPENDS <files or targets...>]
#                           [COMMENT <text>] [ALL])
#
# `<generator> <arguments>` makes the files; the custom target <target> stands
# for them. The generators set Qt's platform themselves.
function(chromalia_run_generator target)
  cmake_parse_arguments(G "ALL" "TOOL;COMMENT" "OUTPUT;ARGS;DEPENDS" ${ARGN})
  list(GET G_OUTPUT 0 first)
  get_filename_component(dir "${first}" DIRECTORY)
  # Leak checking has no place in a build step (Qt keeps its font caches
  # until exit).
  add_custom_command(OUTPUT ${G_OUTPUT}
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${dir}"
    COMMAND "${CMAKE_COMMAND}" -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:${G_TOOL}> ${G_ARGS}
    DEPENDS ${G_TOOL} ${G_DEPENDS}
    COMMENT "${G_COMMENT}"
    VERBATIM)
  set(all)
  if(G_ALL)
    set(all ALL)
  endif()
  add_custom_target(${target} ${all} DEPENDS ${G_OUTPUT})
endfunction()

# Generated pictures and their double-density twins as bitmap resources:
#
#   chromalia_add_bitmaps(FOLDER <dir> GENERATED_BY <target> FILES_VAR <var>
#                         BITMAPS <NAME:file>...)
#
# Registers <dir>/<file>.bmp as NAME and <dir>/<file>@2x.bmp as NAME@2X, and
# appends both files to <var>.
function(chromalia_add_bitmaps)
  cmake_parse_arguments(B "" "FOLDER;GENERATED_BY;FILES_VAR" "BITMAPS" ${ARGN})
  set(files ${${B_FILES_VAR}})
  foreach(entry IN LISTS B_BITMAPS)
    string(REPLACE ":" ";" fields "${entry}")
    list(GET fields 0 name)
    list(GET fields 1 file)
    set(single "${B_FOLDER}/${file}.bmp")
    set(double "${B_FOLDER}/${file}@2x.bmp")
    chromalia_add_resource(TYPE 2 NAME ${name} FILE "${single}" SKIP 14 GENERATED_BY ${B_GENERATED_BY})
    chromalia_add_resource(TYPE 2 NAME ${name}@2X FILE "${double}" SKIP 14 GENERATED_BY ${B_GENERATED_BY})
    list(APPEND files "${single}" "${double}")
  endforeach()
  set(${B_FILES_VAR} "${files}" PARENT_SCOPE)
endfunction()

# The program's translations: Qt Linguist sources resources/translations/
# chromalia_<language>.ts, German being the source language. Every .ts found
# there is compiled to translations/chromalia_<language>.qm beside the
# program, and installed under share/chromalia/translations.
#
#   cmake --build <dir> --target update_translations   # lupdate into the .ts files
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

set(CHROMALIA_TS_DIR "${PROJECT_SOURCE_DIR}/resources/translations")
file(GLOB CHROMALIA_TS_FILES CONFIGURE_DEPENDS "${CHROMALIA_TS_DIR}/chromalia_*.ts")
set(CHROMALIA_QM_DIR "${CHROMALIA_RUNTIME_DIR}/translations")

# How lupdate reads the sources; the consistency test runs exactly this.
# No source locations: the .ts files change only when a text does.
set(CHROMALIA_LUPDATE_ARGS
  app highscore info media pictures platform web/page/texts.js -I .
  -extensions cpp,h -locations none -no-ui-lines
  -tr-function-alias QT_TRANSLATE_NOOP+=CHROMALIA_TR_NOOP)

set(qm_files)
foreach(ts IN LISTS CHROMALIA_TS_FILES)
  get_filename_component(name "${ts}" NAME_WE)
  set(qm "${CHROMALIA_QM_DIR}/${name}.qm")
  add_custom_command(OUTPUT "${qm}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CHROMALIA_QM_DIR}"
    COMMAND Qt6::lrelease -silent "${ts}" -qm "${qm}"
    DEPENDS "${ts}" COMMENT "Translation ${name}" VERBATIM)
  list(APPEND qm_files "${qm}")
endforeach()
add_custom_target(translations ALL DEPENDS ${qm_files})
add_dependencies(Chromalia translations)
install(FILES ${qm_files} DESTINATION "${CMAKE_INSTALL_DATADIR}/chromalia/translations" COMPONENT data)

add_custom_target(update_translations
  COMMAND Qt6::lupdate ${CHROMALIA_LUPDATE_ARGS} -ts ${CHROMALIA_TS_FILES}
  WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" VERBATIM)

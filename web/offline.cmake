# Offline and install: the service worker is written last, once every other
# target of this folder has filled the site, since its cache name is the hash
# of the whole site. manifest.webmanifest and offline.js come with page/.
set(offline_site "${CHROMALIA_SITE}")
if(NOT offline_site)
  set(offline_site "${CMAKE_BINARY_DIR}/site")
endif()
add_custom_target(web_offline ALL
  COMMAND "${CMAKE_COMMAND}" "-DSITE=${offline_site}" "-DTEMPLATE=${CMAKE_CURRENT_LIST_DIR}/sw.js"
          -P "${CMAKE_CURRENT_LIST_DIR}/offline-sw.cmake"
  COMMENT "Writing the service worker"
  VERBATIM)

function(chromalia_offline_after_all)
  get_property(targets DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" PROPERTY BUILDSYSTEM_TARGETS)
  list(REMOVE_ITEM targets web_offline)
  if(targets)
    add_dependencies(web_offline ${targets})
  endif()
endfunction()
cmake_language(DEFER CALL chromalia_offline_after_all)

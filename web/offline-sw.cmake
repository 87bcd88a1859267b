# Writes <site>/sw.js from the template: the build's hash over every file of
# the site (names and contents) and the list of files to cache on install.
# Reward pictures and the victory clip are left to be cached when first
# shown. Leaves sw.js alone when nothing changed.
#
#   cmake -DSITE=<folder> -DTEMPLATE=<sw.js> -P offline-sw.cmake
file(GLOB_RECURSE files RELATIVE "${SITE}" "${SITE}/*")
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(digest "")
set(precache "")
foreach(f IN LISTS files)
  file(SHA256 "${SITE}/${f}" h)
  string(APPEND digest "${f}\n${h}\n")
  if(NOT f MATCHES "^(pictures|video)/" AND NOT f MATCHES "(^|/)\\.")
    string(APPEND precache "  \"${f}\",\n")
  endif()
endforeach()
string(SHA256 build "${digest}")
string(SUBSTRING "${build}" 0 16 build)
string(REGEX REPLACE ",\n$" "\n" precache "${precache}")
file(READ "${TEMPLATE}" text)
string(REPLACE "@BUILD_HASH@" "${build}" text "${text}")
string(REPLACE "@PRECACHE@" "[\n${precache}]" text "${text}")
set(target "${SITE}/sw.js")
if(EXISTS "${target}")
  file(READ "${target}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${target}" "${text}")

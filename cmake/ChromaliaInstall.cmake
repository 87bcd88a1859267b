# Installing the game the way a Linux desktop expects it, and the two Debian
# packages made from that layout (cpack -G DEB). Included last, once every
# folder has registered its runtime files and icons.
#
#   <bindir>/chromalia          bin/ by default; games/ in the Debian package
#   lib/chromalia/              the video decoder module (platform/video)
#   share/chromalia/            picture and sound libraries, help file
#   share/applications/, share/metainfo/, share/icons/hicolor/<n>x<n>/apps/
#   share/man/man6/, share/man/de/man6/, share/doc/chromalia/
#
# The program finds share/chromalia and lib/chromalia relative to itself, so
# an install moved elsewhere with `cmake --install --prefix` works too.
#
# Components: `game` (package chromalia, architecture-dependent) and `data`
# (package chromalia-data, Architecture: all).

set(CHROMALIA_APP_ID "de.chromalia.chromalia")
set(CHROMALIA_LINUX_DIR "${PROJECT_SOURCE_DIR}/resources/linux")
set(CHROMALIA_DEBIAN_DIR "${PROJECT_SOURCE_DIR}/resources/debian")
set(CHROMALIA_DESKTOP_FILE "${PROJECT_BINARY_DIR}/linux/${CHROMALIA_APP_ID}.desktop")
set(CHROMALIA_METAINFO_FILE "${PROJECT_BINARY_DIR}/linux/${CHROMALIA_APP_ID}.metainfo.xml")

configure_file("${CHROMALIA_LINUX_DIR}/chromalia.desktop.in" "${CHROMALIA_DESKTOP_FILE}" COPYONLY)
configure_file("${CHROMALIA_LINUX_DIR}/chromalia.metainfo.xml.in" "${CHROMALIA_METAINFO_FILE}" @ONLY)

# Commands are lower case; the build tree keeps the program's own name.
install(PROGRAMS "$<TARGET_FILE:Chromalia>" DESTINATION "${CMAKE_INSTALL_BINDIR}" RENAME chromalia
  COMPONENT game)

get_property(runtime_files GLOBAL PROPERTY CHROMALIA_RUNTIME_FILES)
install(FILES ${runtime_files} DESTINATION "${CMAKE_INSTALL_DATADIR}/chromalia" COMPONENT data)

install(FILES "${CHROMALIA_DESKTOP_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT game)
install(FILES "${CHROMALIA_METAINFO_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo" COMPONENT game)

foreach(size IN LISTS CHROMALIA_ICON_SIZES)
  install(FILES "${CHROMALIA_ICON_DIR}/chromalia-${size}.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
    RENAME chromalia.png COMPONENT game)
endforeach()

# The Debian changelog is the one source of the package revision; its
# upstream part must be the project's version.
file(STRINGS "${CHROMALIA_DEBIAN_DIR}/changelog" changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^chromalia \\(([0-9.]+)-([0-9A-Za-z.+~]+)\\) ")
  message(FATAL_ERROR "resources/debian/changelog: first line is not 'chromalia (<version>-<revision>) ...'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "resources/debian/changelog is at ${CMAKE_MATCH_1}, the project at ${PROJECT_VERSION}")
endif()
set(CHROMALIA_DEBIAN_REVISION "${CMAKE_MATCH_2}")

# Compressed as Debian does (gzip -9n: best, no name or time stamp), so the
# same sources give the same package bytes.
set(doc_out "${PROJECT_BINARY_DIR}/debian-doc")
set(gz_outputs)
foreach(pair "changelog;changelog.Debian.gz" "chromalia.6;man/man6/chromalia.6.gz"
             "chromalia.de.6;man/de/man6/chromalia.6.gz")
  list(GET pair 0 src)
  list(GET pair 1 dst)
  if(src STREQUAL "changelog")
    set(src "${CHROMALIA_DEBIAN_DIR}/${src}")
  else()
    set(src "${CHROMALIA_LINUX_DIR}/${src}")
  endif()
  get_filename_component(dst_dir "${doc_out}/${dst}" DIRECTORY)
  add_custom_command(OUTPUT "${doc_out}/${dst}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${dst_dir}"
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" gzip "${src}" "${doc_out}/${dst}"
    DEPENDS "${src}" VERBATIM)
  list(APPEND gz_outputs "${doc_out}/${dst}")
endforeach()
add_custom_target(debian_docs ALL DEPENDS ${gz_outputs})

install(FILES "${doc_out}/man/man6/chromalia.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6" COMPONENT game)
install(FILES "${doc_out}/man/de/man6/chromalia.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/de/man6" COMPONENT game)
foreach(pair "game;chromalia" "data;chromalia-data")
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES "${CHROMALIA_DEBIAN_DIR}/${package}.lintian-overrides"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides" RENAME ${package} COMPONENT ${component})
  install(FILES "${CHROMALIA_DEBIAN_DIR}/copyright" "${doc_out}/changelog.Debian.gz"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}" COMPONENT ${component})
endforeach()

# ---- Debian packages: chromalia and chromalia-data ----
# Built from a release tree configured for Debian's layout of games:
#   cmake --preset release -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games
#   cd build/release && cpack
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data)
set(CPACK_PACKAGE_NAME chromalia)
set(CPACK_PACKAGE_VENDOR "Das Chromalia-Team")
set(CPACK_PACKAGE_CONTACT "Das Chromalia-Team <team@chromalia.de>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://chromalia.de/")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_DEBIAN_PACKAGE_RELEASE "${CHROMALIA_DEBIAN_REVISION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Dependencies, stripping and the layout check are the job of the script
# below: CPack's own shlibdeps would also add an ldconfig call to maintainer
# scripts the package does not need.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_STRIP_FILES OFF)
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/ChromaliaDebianStage.cmake")

set(CPACK_DEBIAN_GAME_PACKAGE_NAME chromalia)
set(CPACK_DEBIAN_GAME_DESCRIPTION
  "Colour puzzle: make the field match the pattern
Chromalia shows a target pattern of nine coloured tiles arranged as a
diamond and a playing field of nine tiles in the same shape. Swap two
tiles, then advance the colour of one tile, and so on in turn, until the
field equals the target before the moves run out. Every solved round
reveals one of thirty reward pictures.
.
Three difficulties with 40, 30 or 20 moves and a practice mode without a
limit; five lives and a highscore table of five places. The game speaks
German and English, following the desktop's language.")
# Loaded with dlopen, so invisible to dpkg-shlibdeps: SDL for sound (ALSA is
# opened too, to keep its messages off the terminal; PulseAudio's client
# library is SDL's to load and its package's to depend on); the fonts the
# windows ask for. Qt's own dialog texts in the player's language are a nicety.
set(CPACK_CHROMALIA_RUNTIME_DEPENDS "libsdl2-2.0-0, libasound2, fonts-liberation2")
set(CPACK_CHROMALIA_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_CHROMALIA_HARDENING "${CHROMALIA_HARDENING}")
set(CPACK_COMPONENT_GAME_DEPENDS data)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "qt6-translations-l10n")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME chromalia-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_DESCRIPTION
  "Colour puzzle - data files
Chromalia is a colour-matching puzzle game: make a diamond of
nine coloured tiles match a target pattern within a limited number of
moves.
.
This package contains the architecture-independent data: the reward
picture libraries, the sound library, the help files and the
translations.")

include(CPack)

# Installing the game the way a Linux desktop expects it, and the Debian
# package made from that layout (cpack -G DEB). Included last, once every
# folder has registered its runtime files and icons.
#
#   bin/Chromalia
#   lib/chromalia/              the video decoder module (platform/media)
#   share/chromalia/            picture and sound libraries, help file
#   share/applications/, share/metainfo/, share/icons/hicolor/<n>x<n>/apps/
#
# The program finds share/chromalia relative to itself, so an install moved
# elsewhere with `cmake --install --prefix` works too.

set(CHROMALIA_APP_ID "de.chromalia.chromalia")
set(CHROMALIA_LINUX_DIR "${PROJECT_SOURCE_DIR}/resources/linux")
set(CHROMALIA_DESKTOP_FILE "${PROJECT_BINARY_DIR}/linux/${CHROMALIA_APP_ID}.desktop")
set(CHROMALIA_METAINFO_FILE "${PROJECT_BINARY_DIR}/linux/${CHROMALIA_APP_ID}.metainfo.xml")

configure_file("${CHROMALIA_LINUX_DIR}/chromalia.desktop.in" "${CHROMALIA_DESKTOP_FILE}" COPYONLY)
configure_file("${CHROMALIA_LINUX_DIR}/chromalia.metainfo.xml.in" "${CHROMALIA_METAINFO_FILE}" @ONLY)

get_property(runtime_files GLOBAL PROPERTY CHROMALIA_RUNTIME_FILES)
if(runtime_files)
  install(FILES ${runtime_files} DESTINATION "${CMAKE_INSTALL_DATADIR}/chromalia")
endif()

install(FILES "${CHROMALIA_DESKTOP_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CHROMALIA_METAINFO_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

get_property(icon_dir GLOBAL PROPERTY CHROMALIA_ICON_DIR)
if(icon_dir)
  foreach(size IN LISTS CHROMALIA_ICON_SIZES)
    install(FILES "${icon_dir}/chromalia-${size}.png"
      DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
      RENAME chromalia.png)
  endforeach()
endif()

install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/chromalia" RENAME copyright)

# Debian package. Dependencies come from dpkg-shlibdeps (package dpkg-dev);
# the German Qt dialog texts and the fonts the windows ask for are only
# recommended, as the game runs without them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME chromalia)
set(CPACK_PACKAGE_VENDOR "Das Chromalia-Team")
set(CPACK_PACKAGE_CONTACT "Das Chromalia-Team <team@chromalia.de>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Farbenpuzzle: das Spielfeld in die Farben der Vorlage bringen")
set(CPACK_PACKAGE_DESCRIPTION
  "Chromalia zeigt eine Vorlage aus neun farbigen Steinen in Rautenform und ein Spielfeld
aus neun Steinen in derselben Form. Abwechselnd zwei Steine tauschen und einen Stein
umfärben, bis das Spielfeld der Vorlage gleicht; jede gelöste Runde deckt eines von
dreißig Belohnungsbildern auf.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://chromalia.de/")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-liberation2")
include(CPack)

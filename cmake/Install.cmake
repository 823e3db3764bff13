# `cmake --install`: the binary in bin/, its assets in share/pellix/ (found relative to the
# binary), and what a desktop expects: the menu entry, AppStream metainfo, hicolor icons and the
# manual page.
include(GNUInstallDirs)
set(PELLIX_APP_ID org.pellix.Pellix)

install(TARGETS pellix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PELLIX_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pellix)
install(FILES ${PROJECT_SOURCE_DIR}/dist/${PELLIX_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/dist/${PELLIX_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Debian's place for a package's licences: the fonts, the soundfont and the compiled-in libraries.
install(FILES ${PROJECT_SOURCE_DIR}/dist/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/pellix)

set(PELLIX_MAN_PAGE ${CMAKE_BINARY_DIR}/pellix.6)
add_custom_command(
  OUTPUT ${PELLIX_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -DPELLIX=$<TARGET_FILE:pellix> -DOUT=${PELLIX_MAN_PAGE}
          -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  DEPENDS pellix ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  COMMENT "Writing the manual page"
  VERBATIM)
add_custom_target(pellix_man ALL DEPENDS ${PELLIX_MAN_PAGE})
install(FILES ${PELLIX_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

if(TARGET artgen_icons)
  set(PELLIX_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
  set(PELLIX_ICON_SIZES 16 32 48 64 128 256 512)
  set(PELLIX_ICON_FILES)
  foreach(size ${PELLIX_ICON_SIZES})
    list(APPEND PELLIX_ICON_FILES ${PELLIX_ICON_DIR}/${size}x${size}/apps/${PELLIX_APP_ID}.png)
  endforeach()
  add_custom_command(
    OUTPUT ${PELLIX_ICON_FILES}
    COMMAND artgen_icons --out ${PELLIX_ICON_DIR} --name ${PELLIX_APP_ID} ${PELLIX_ICON_SIZES}
    DEPENDS artgen_icons
    COMMENT "Drawing the application icons"
    VERBATIM)
  add_custom_target(pellix_icons ALL DEPENDS ${PELLIX_ICON_FILES})
  install(DIRECTORY ${PELLIX_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
endif()

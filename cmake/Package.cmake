# `cpack -G DEB`: a Debian package of what `cmake --install` puts in place, under /usr, with its
# library dependencies worked out by dpkg-shlibdeps from the binary itself.
set(CPACK_PACKAGE_NAME pellix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Pellix developers")
set(CPACK_PACKAGE_CONTACT "The Pellix developers <pellix@pellix.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Slide numbered cards and merge them into bigger ones")
set(CPACK_PACKAGE_DESCRIPTION
  "Pellix is a puzzle for one player on a board of four by four cells. Every move slides all
the cards one cell; a 1 and a 2 merge into a 3, and two equal cards from 3 up merge into
their double. A new card enters with every move, and the game ends when no card can move.
The cards have faces of their own; the game has a day and a night look, fourteen languages,
sound and music, and plays with keyboard, mouse, touch and game controllers.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)  # the debugging information is most of the binary's size
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts the game draws with are copied into its assets, so no font package is needed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "")
set(CPACK_GENERATOR DEB)
include(CPack)

# The desktop package: `cpack -G DEB` in a build folder (scripts/package.sh
# wraps it) makes zarvik_<version>_<arch>.deb with
#   /usr/bin/zarvik                          the program
#   /usr/share/zarvik/assets/                its assets (found beside the program's prefix)
#   /usr/share/applications/zarvik.desktop   the menu entry
#   /usr/share/icons/hicolor/256x256/apps/zarvik.png   the icon (tools/icongen)
# The installed program keeps its data in $XDG_DATA_HOME/zarvik
# (~/.local/share/zarvik). Library dependencies come from dpkg-shlibdeps.
install(TARGETS zarvik RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION share/zarvik/assets
        PATTERN "icons" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/zarvik.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/zarvik.png
        DESTINATION share/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarvik)
set(CPACK_PACKAGE_VENDOR "Zarvik developers")
set(CPACK_PACKAGE_CONTACT "Zarvik developers <zarvik@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-finger physics action game with an active-ragdoll swordsman")
set(CPACK_PACKAGE_DESCRIPTION
    "Drag anywhere: your swordsman, a simulated ragdoll held up by joint drives, walks that way and swings his sword. Cut every enemy apart to clear the level.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The overlay's type faces are read from the system's font folder.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)

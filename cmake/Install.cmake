# Installation in the standard places, and a Debian package through CPack.
include(GNUInstallDirs)

set(BRICKTOWERS_APP_ID org.example.bricktowers.Bricktowers)
install(TARGETS bricktowers bricktowers-solve RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/${BRICKTOWERS_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/${BRICKTOWERS_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/${BRICKTOWERS_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bricktowers)
set(CPACK_PACKAGE_VENDOR "The Bricktowers developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Puzzle of stacks of coloured blocks, with a solver")
set(CPACK_PACKAGE_HOMEPAGE_URL "${BRICKTOWERS_WEB_ADDRESS}")
set(CPACK_PACKAGE_CONTACT "The Bricktowers developers <bricktowers@example.org>")
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
include(CPack)

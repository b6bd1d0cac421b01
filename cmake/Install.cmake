# Installation in the standard places, and a Debian package through CPack.
#
# `cmake --install` puts the programs in bin/; the package puts them in /usr/games, where Debian
# keeps the programs of its games section. The two destinations are two components: the package
# takes "package", a plain install the others.
include(GNUInstallDirs)
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)

set(BRICKTOWERS_APP_ID org.example.bricktowers)
set(BRICKTOWERS_PROGRAMS bricktowers bricktowers-solve)
if(BRICKTOWERS_HARDEN)
    set_target_properties(${BRICKTOWERS_PROGRAMS} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endif()

# Manual pages and the package's change log, compressed as Debian asks: the most, and without
# the file's name and time, so that two builds give the same bytes.
set(docs_out ${CMAKE_BINARY_DIR}/packaging)
set(gzipped)
foreach(source docs/man/bricktowers.6 docs/man/bricktowers-solve.6 cmake/debian/changelog)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${docs_out}/${name}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${docs_out}
        COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/${source} > ${docs_out}/${name}.gz
        DEPENDS ${PROJECT_SOURCE_DIR}/${source}
        VERBATIM)
    list(APPEND gzipped ${docs_out}/${name}.gz)
endforeach()
add_custom_target(bricktowers_packaging_docs ALL DEPENDS ${gzipped})
# A build of the game alone (./run.sh) leaves everything an install needs.
add_dependencies(bricktowers bricktowers_packaging_docs)

install(TARGETS ${BRICKTOWERS_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT programs)
install(TARGETS ${BRICKTOWERS_PROGRAMS} RUNTIME DESTINATION games
        COMPONENT package EXCLUDE_FROM_ALL)
install(FILES ${docs_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/bricktowers
        COMPONENT package EXCLUDE_FROM_ALL)

install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/${BRICKTOWERS_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT data)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/${BRICKTOWERS_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT data)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/${BRICKTOWERS_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT data)
install(FILES ${docs_out}/bricktowers.6.gz ${docs_out}/bricktowers-solve.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT data)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/bricktowers COMPONENT data)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bricktowers)
set(CPACK_PACKAGE_VENDOR "The Bricktowers developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Puzzle of stacks of coloured blocks, with a solver")
set(CPACK_PACKAGE_DESCRIPTION
    "Bricktowers is a puzzle of coloured blocks. Every stack starts with one
block of each other colour; bring each colour home to its own stack by
moving the top block, or the top two blocks, onto a stack that shows the
colour of the lower one, within the moves limit.

Seven levels of 3 to 9 colours, and numbered deals of every level's size.
Play with the mouse or the keys and take moves back, ask for a hint, or let
the built-in solver search for a solution, or for a shortest line that it
proves. Games are replayed move by move, saved, opened and printed; the
game keeps the player's records.

The package also holds bricktowers-solve, the solver on the command line.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${BRICKTOWERS_WEB_ADDRESS}")
set(CPACK_PACKAGE_CONTACT "The Bricktowers developers <bricktowers@example.org>")
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};data;/"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};package;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
include(CPack)

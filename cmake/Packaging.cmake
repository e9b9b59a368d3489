# What `cmake --install` puts where, and the Debian package `cpack -G DEB` makes
# of it. An installed show in PREFIX/bin finds its data in PREFIX/share/brevanti.
include(GNUInstallDirs)

# The programs are installed and packaged without their debug information (vantor
# 0.8 MB instead of 14.7); the ones in the build tree keep it, for debuggers and the
# sanitizers' reports. `cmake --install` strips unless told -DCMAKE_INSTALL_DO_STRIP=0.
option(BREVANTI_STRIP_INSTALL "Strip the programs as they are installed and packaged" ON)
if(BREVANTI_STRIP_INSTALL)
    install(CODE "if(NOT DEFINED CMAKE_INSTALL_DO_STRIP)\n    set(CMAKE_INSTALL_DO_STRIP 1)\nendif()")
    set(CPACK_STRIP_FILES ON)
endif()
install(TARGETS brevanti vantor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual pages brevanti(6) and vantor(1), made by the tool from its command
# tables (as its help and completion are), compressed as Debian keeps them.
set(BREVANTI_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(BREVANTI_MAN_PAGES)
foreach(page vantor.1 brevanti.6)
    get_filename_component(name ${page} NAME_WE)
    add_custom_command(OUTPUT ${BREVANTI_MAN_DIR}/${page} ${BREVANTI_MAN_DIR}/${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${BREVANTI_MAN_DIR}
        COMMAND vantor manual ${name} > ${BREVANTI_MAN_DIR}/${page}
        COMMAND gzip -9nc ${BREVANTI_MAN_DIR}/${page} > ${BREVANTI_MAN_DIR}/${page}.gz
        DEPENDS vantor
        COMMENT "Writing the manual page ${page}")
    list(APPEND BREVANTI_MAN_PAGES ${BREVANTI_MAN_DIR}/${page}.gz)
endforeach()
add_custom_target(brevanti_man_pages ALL DEPENDS ${BREVANTI_MAN_PAGES})
install(FILES ${BREVANTI_MAN_DIR}/vantor.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${BREVANTI_MAN_DIR}/brevanti.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
set(BREVANTI_DATA_FILES qz_anoth.it Font.fnt cube_map.tga logo.tga bump.tga dna.svx cubo.svx)
list(TRANSFORM BREVANTI_DATA_FILES PREPEND ${BREVANTI_DATA_DIR}/)
install(FILES ${BREVANTI_DATA_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/brevanti/data)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/brevanti.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/brevanti.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${CMAKE_BINARY_DIR}/vantor.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME vantor)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/org.example.selvane.brevanti.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brevanti RENAME copyright)

# The hand-kept changelog, compressed as Debian keeps a native package's: gzip -9
# without the name and time stamp, so that the same changelog gives the same bytes.
set(BREVANTI_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${BREVANTI_CHANGELOG}
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${BREVANTI_CHANGELOG}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    COMMENT "Compressing the changelog")
add_custom_target(brevanti_changelog ALL DEPENDS ${BREVANTI_CHANGELOG})
install(FILES ${BREVANTI_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brevanti)

set(CPACK_PACKAGE_NAME brevanti)
set(CPACK_PACKAGE_VENDOR Selvane)
set(CPACK_PACKAGE_CONTACT "Selvane <selvane@example.org>")
# Debian's rules for the description: a synopsis that does not start with the
# package's name, and lines of at most 80 columns (CPack puts a space before each).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "self-running real-time audiovisual show, and the tool of its makers")
set(CPACK_PACKAGE_DESCRIPTION [[
Brevanti is a show of real-time computer graphics and music that plays by
itself: four timed parts over 161 seconds in one 640 x 480 OpenGL window, to a
tracker-module song. Its textures are made at start-up from small texture
scripts; its scenes and its font are read from the data it comes with.

vantor, the tool of the people who make the show, renders its texture scripts,
reads and converts its pictures and scenes, plays it in a window with seeking
and pausing, and captures it to video.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not games: Debian keeps that section's programs in /usr/games, and a show that
# plays by itself and a tool that captures it to video belong with video programs.
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON) # the libraries' packages, found by dpkg-shlibdeps
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ffmpeg) # vantor capture --video
include(CPack)

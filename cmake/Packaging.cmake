# What `cmake --install` puts where, and the Debian package `cpack -G DEB` makes
# of it. An installed show in PREFIX/bin finds its data in PREFIX/share/brevanti.
include(GNUInstallDirs)

install(TARGETS brevanti vantor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(BREVANTI_DATA_FILES qz_anoth.it Font.fnt cube_map.tga logo.tga bump.tga dna.svx cubo.svx)
list(TRANSFORM BREVANTI_DATA_FILES PREPEND ${BREVANTI_DATA_DIR}/)
install(FILES ${BREVANTI_DATA_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/brevanti/data)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/brevanti.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/brevanti.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${CMAKE_BINARY_DIR}/vantor.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME vantor)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brevanti RENAME copyright)

set(CPACK_PACKAGE_NAME brevanti)
set(CPACK_PACKAGE_VENDOR Selvane)
set(CPACK_PACKAGE_CONTACT "Selvane <selvane@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Brevanti, a real-time audiovisual show, and vantor, the tool of its makers")
set(CPACK_PACKAGE_DESCRIPTION
    "A self-running OpenGL show with tracker music in four timed parts, and the tool that renders its textures, reads its scenes and pictures and captures it to video.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON) # the libraries' packages, found by dpkg-shlibdeps
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ffmpeg) # vantor capture --video
include(CPack)

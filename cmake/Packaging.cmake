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

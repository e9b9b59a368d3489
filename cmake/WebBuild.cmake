# The show for the browser, built with emscripten (emcmake cmake ...): the
# engine's libraries over a platform layer of their own (src/platform_web/) and
# the web program (web/), written with the page, the data and the song into one
# folder that any static web server can serve. SDL is not used.
#
# What is made by programs run at build time (the text page, the data files, the
# song) comes from a native build of the same sources: BREVANTI_HOST_BUILD names
# it, and it must have been built first (scripts/build-web.sh does both).
set(BREVANTI_HOST_BUILD "" CACHE PATH "the native build tree whose textpage, vantor and data/ are used")
set(BREVANTI_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "the folder the page is written to")
if(NOT BREVANTI_HOST_BUILD OR NOT EXISTS ${BREVANTI_HOST_BUILD}/vantor)
    message(FATAL_ERROR "BREVANTI_HOST_BUILD must name a native build with vantor and data/ "
                        "(have: '${BREVANTI_HOST_BUILD}')")
endif()
get_filename_component(BREVANTI_HOST_BUILD ${BREVANTI_HOST_BUILD} ABSOLUTE)
get_filename_component(BREVANTI_WEB_SITE ${BREVANTI_WEB_SITE} ABSOLUTE)
file(MAKE_DIRECTORY ${BREVANTI_WEB_SITE})
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${BREVANTI_WEB_SITE})

# OpenGL and GLU are emscripten's headers and the program's link options.
add_library(OpenGL::GL INTERFACE IMPORTED)
add_library(PkgConfig::GLU INTERFACE IMPORTED)

# The text page's bits, laid out by the native build's generator.
set(TEXTPAGE_ASSETS ${PROJECT_SOURCE_DIR}/assets/textpage)
set(TEXTPAGE_BITS ${CMAKE_BINARY_DIR}/generated/texture/TextPageBits.inc)
add_custom_command(
    OUTPUT ${TEXTPAGE_BITS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/texture
    COMMAND ${BREVANTI_HOST_BUILD}/textpage ${TEXTPAGE_ASSETS}/font.txt ${TEXTPAGE_ASSETS}/page.txt
            ${TEXTPAGE_BITS}
    DEPENDS ${BREVANTI_HOST_BUILD}/textpage ${TEXTPAGE_ASSETS}/font.txt ${TEXTPAGE_ASSETS}/page.txt
    COMMENT "Laying out the text page"
    VERBATIM)
add_custom_target(textpage_bits DEPENDS ${TEXTPAGE_BITS})

include(BrevantiLibrary)
foreach(folder base platform_web gl gl/es2 texture image scene runtime parts)
    add_subdirectory(src/${folder} src/${folder})
endforeach()
# The seam's driver is libGL's table; here the web program gives the seam its
# default table instead (web/WebGlDriver.cpp: the GLES 2 pipeline).
get_target_property(GL_SEAM_SOURCES brevanti_gl SOURCES)
list(FILTER GL_SEAM_SOURCES EXCLUDE REGEX "/Driver\\.cpp$")
set_property(TARGET brevanti_gl PROPERTY SOURCES ${GL_SEAM_SOURCES})
add_subdirectory(web)

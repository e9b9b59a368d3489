# brevanti_library(NAME FOLDER folder [SOURCES ...] [HEADERS ...]
#                  [PUBLIC deps...] [PRIVATE deps...])
#
# One library of the engine. Its headers are reached as "folder/Header.h"
# through an include directory of its own in the build tree, which holds links
# to exactly the headers it lists and nothing else. A library sees only its own
# headers and those of the libraries it links, so an include that crosses into
# a layer it does not depend on fails to compile.
function(brevanti_library name)
    cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;HEADERS;PUBLIC;PRIVATE" ${ARGN})
    if(ARG_SOURCES)
        add_library(${name} STATIC ${ARG_SOURCES})
        set(scope PUBLIC)
    else()
        add_library(${name} INTERFACE)
        set(scope INTERFACE)
    endif()
    set(include_dir ${CMAKE_BINARY_DIR}/include/${name})
    file(REMOVE_RECURSE ${include_dir})
    file(MAKE_DIRECTORY ${include_dir}/${ARG_FOLDER})
    foreach(header ${ARG_HEADERS})
        get_filename_component(header_path ${header} ABSOLUTE)
        get_filename_component(header_name ${header} NAME)
        file(CREATE_LINK ${header_path} ${include_dir}/${ARG_FOLDER}/${header_name} SYMBOLIC)
    endforeach()
    target_include_directories(${name} ${scope} ${include_dir})
    if(ARG_PUBLIC)
        target_link_libraries(${name} ${scope} ${ARG_PUBLIC})
    endif()
    if(ARG_PRIVATE)
        target_link_libraries(${name} PRIVATE ${ARG_PRIVATE})
    endif()
endfunction()

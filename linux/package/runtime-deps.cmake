# Run by cpack before it makes the package: sets CPACK_DEBIAN_PACKAGE_DEPENDS to the Debian
# packages that hold what Qt loads at run time, which dpkg-shlibdeps cannot see: every QML
# module the views import (directly or through another module), the image-format plug-in of
# every kind of picture in the assets and the libraries the program opens on first use. CPack
# adds dpkg-shlibdeps' list to this one.

# The QML modules, with their folders, as qmlimportscanner resolves them.
execute_process(
    COMMAND ${CPACK_BROTHWELL_QMLIMPORTSCANNER} -rootPath ${CPACK_BROTHWELL_QML_ROOT}
            -importPath ${CPACK_BROTHWELL_QML_DIR}
    OUTPUT_VARIABLE imports RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "qmlimportscanner failed (${result})")
endif()
set(files)
string(JSON count LENGTH "${imports}")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON path ERROR_VARIABLE no_path GET "${imports}" ${i} path)
    # Our own module is inside the program; styles for other platforms resolve to nothing.
    if(NOT no_path AND EXISTS "${path}/qmldir")
        list(APPEND files "${path}/qmldir")
    endif()
endforeach()

# Image formats: Qt reads PNG and JPEG itself; anything else needs libq<suffix>.so.
file(GLOB_RECURSE pictures RELATIVE ${CPACK_BROTHWELL_ASSETS}
    ${CPACK_BROTHWELL_ASSETS}/*.webp ${CPACK_BROTHWELL_ASSETS}/*.svg)
set(suffixes)
foreach(picture ${pictures})
    get_filename_component(suffix ${picture} LAST_EXT)
    string(SUBSTRING ${suffix} 1 -1 suffix)
    list(APPEND suffixes ${suffix})
endforeach()
list(REMOVE_DUPLICATES suffixes)
foreach(suffix ${suffixes})
    set(plugin ${CPACK_BROTHWELL_PLUGIN_DIR}/imageformats/libq${suffix}.so)
    if(NOT EXISTS ${plugin})
        message(FATAL_ERROR "no Qt image-format plug-in for .${suffix} pictures: ${plugin}")
    endif()
    list(APPEND files ${plugin})
endforeach()

foreach(library ${CPACK_BROTHWELL_OPENED_LIBRARIES})
    if(NOT EXISTS ${library})
        message(FATAL_ERROR "no ${library}, which the program opens at run time")
    endif()
    list(APPEND files ${library})
endforeach()

# The owning packages, "package:arch: path" per line (several packages are comma-separated).
execute_process(COMMAND dpkg-query -S ${files}
    OUTPUT_VARIABLE owners RESULT_VARIABLE result ERROR_VARIABLE error)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-query cannot tell which package holds a Qt file:\n${error}")
endif()
set(packages)
string(REGEX MATCHALL "[^\n]+" lines "${owners}")
foreach(line ${lines})
    string(REGEX REPLACE ": /.*" "" names "${line}")
    string(REPLACE ", " ";" names "${names}")
    foreach(name ${names})
        string(REGEX REPLACE ":.*" "" name "${name}")
        list(APPEND packages ${name})
    endforeach()
endforeach()
list(REMOVE_DUPLICATES packages)
list(SORT packages)
list(JOIN packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
message(STATUS "Run-time dependencies besides shared libraries: ${CPACK_DEBIAN_PACKAGE_DEPENDS}")

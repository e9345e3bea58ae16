# Cross-builds the Windows host program (host/) with mingw-w64 and runs its tests under Wine.
# The cross build lives in build/windows/, the shipped folder in build/windows/Brothwell/.
# scripts/setup-deps installs the cross compiler, Wine and Xvfb.
include(ExternalProject)

find_program(BROTHWELL_MINGW_CXX x86_64-w64-mingw32-g++ REQUIRED)

set(windows_dir "${CMAKE_BINARY_DIR}/windows")
set(windows_cmake_args
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/host/mingw-w64-x86_64.cmake
    -DCMAKE_BUILD_TYPE=Release
    -DBROTHWELL_SHIP_DIR=${windows_dir}/Brothwell
    -DBROTHWELL_ASSETS_DIR=${CMAKE_SOURCE_DIR}/assets
    -DBROTHWELL_APP_LIBRARY=$<TARGET_FILE:app>)
# Flags meant for the native compiler (CXXFLAGS) are not the cross compiler's.
list(APPEND windows_cmake_args -DCMAKE_CXX_FLAGS= -DCMAKE_EXE_LINKER_FLAGS= -DCMAKE_SHARED_LINKER_FLAGS=)
if(CMAKE_CXX_COMPILER_LAUNCHER)
    list(APPEND windows_cmake_args -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

ExternalProject_Add(windows_host
    SOURCE_DIR "${CMAKE_SOURCE_DIR}/host"
    BINARY_DIR "${windows_dir}"
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS ${windows_cmake_args}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    DEPENDS app)

# The recipe book itself for Windows: the application library and the engine library that runs
# it, built with Qt for Windows from the cache that scripts/windows-qt makes, and laid out with
# Qt's libraries by windows/deploy. Without that cache the shipped folder holds the host program
# alone, and the tests labelled windows-app say they are skipped.
option(BROTHWELL_WINDOWS_APP "Build the Windows program's libraries when Qt for Windows is built" ON)
execute_process(COMMAND "${CMAKE_SOURCE_DIR}/scripts/windows-qt" --prefix
    OUTPUT_VARIABLE BROTHWELL_WINDOWS_QT OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET RESULT_VARIABLE windows_qt_missing)
if(windows_qt_missing EQUAL 0 AND BROTHWELL_WINDOWS_APP)
    message(STATUS "Qt for Windows: ${BROTHWELL_WINDOWS_QT}")
    # The document builder's libraries (scripts/windows-pdf-deps). Without them the program
    # ships without printing and saving as PDF, and says so where those actions are.
    execute_process(COMMAND "${CMAKE_SOURCE_DIR}/scripts/windows-pdf-deps" --prefix
        OUTPUT_VARIABLE BROTHWELL_WINDOWS_PDF_DEPS OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_QUIET RESULT_VARIABLE windows_pdf_deps_missing)
    if(windows_pdf_deps_missing EQUAL 0)
        message(STATUS "Document builder for Windows: ${BROTHWELL_WINDOWS_PDF_DEPS}")
        set(windows_pdf_module "${windows_dir}/app/lib/brothwell_pdf.dll")
    else()
        message(STATUS "Document builder for Windows: not built (scripts/windows-pdf-deps)")
        set(BROTHWELL_WINDOWS_PDF_DEPS "")
        set(windows_pdf_module "")
    endif()
    # Qt for Windows reads no WebP: the photos go into its library as JPEG.
    file(GLOB windows_photos CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/recipes/*.webp)
    set(photos_dir "${windows_dir}/photos")
    add_custom_command(OUTPUT "${photos_dir}/transcoded.stamp"
        COMMAND photo_transcode "${photos_dir}" ${windows_photos}
        COMMAND ${CMAKE_COMMAND} -E touch "${photos_dir}/transcoded.stamp"
        DEPENDS photo_transcode ${windows_photos} VERBATIM)
    add_custom_target(windows_photos DEPENDS "${photos_dir}/transcoded.stamp")
    ExternalProject_Add(windows_app
        SOURCE_DIR "${CMAKE_SOURCE_DIR}"
        BINARY_DIR "${windows_dir}/app"
        CMAKE_GENERATOR Ninja
        CMAKE_ARGS
            -DCMAKE_TOOLCHAIN_FILE=${BROTHWELL_WINDOWS_QT}/lib/cmake/Qt6/qt.toolchain.cmake
            -DCMAKE_BUILD_TYPE=Release -DBROTHWELL_PHOTOS_DIR=${photos_dir}
            -DBROTHWELL_PDF_DEPS=${BROTHWELL_WINDOWS_PDF_DEPS}
            -DCMAKE_CXX_FLAGS= -DCMAKE_EXE_LINKER_FLAGS= -DCMAKE_SHARED_LINKER_FLAGS=
        BUILD_ALWAYS ON
        INSTALL_COMMAND ""
        DEPENDS windows_photos)
    set(windows_zip "${CMAKE_BINARY_DIR}/Brothwell-${PROJECT_VERSION}-windows-x64.zip")
    add_custom_target(windows_program ALL
        COMMAND "${CMAKE_SOURCE_DIR}/windows/deploy" "${BROTHWELL_WINDOWS_QT}"
            "${windows_dir}/app/bin/app.dll" "${windows_dir}/app/bin/brothwell_engine.dll"
            "${windows_dir}/Brothwell" "${windows_pdf_module}" "${BROTHWELL_WINDOWS_PDF_DEPS}"
        COMMAND ${CMAKE_COMMAND} -E rm -f "${windows_zip}"
        COMMAND ${CMAKE_COMMAND} -E tar cf "${windows_zip}" --format=zip Brothwell
        WORKING_DIRECTORY "${windows_dir}"
        DEPENDS windows_app windows_host VERBATIM)
endif()

if(NOT BROTHWELL_TESTS)
    return()
endif()

find_program(BROTHWELL_WINE wine REQUIRED)
find_program(BROTHWELL_XVFB_RUN xvfb-run REQUIRED)

# One Wine prefix for all Windows tests, made once per test run; the tests take turns in it.
set(wine_prefix "${windows_dir}/wineprefix")
set(wine_runner "${CMAKE_SOURCE_DIR}/host/tests/run_under_wine.sh")
add_test(NAME windows_prefix COMMAND ${wine_runner} ${wine_prefix} --create)
set_tests_properties(windows_prefix PROPERTIES
    FIXTURES_SETUP wine_prefix LABELS windows RESOURCE_LOCK wine TIMEOUT 300)

# windows_test(<name> <screen> <system DPI> <program> [arguments...])
function(windows_test name screen dpi program)
    add_test(NAME ${name}
        COMMAND ${wine_runner} ${wine_prefix} ${screen} ${dpi} "${windows_dir}/tests/${program}" ${ARGN})
    set_tests_properties(${name} PROPERTIES
        FIXTURES_REQUIRED wine_prefix LABELS windows RESOURCE_LOCK wine TIMEOUT 300)
endfunction()

windows_test(host_unit 1920x1040 96 host_unit_tests.exe)
windows_test(host_window 1920x1040 96 host_window_tests.exe)
set_tests_properties(host_window PROPERTIES ENVIRONMENT "WINEDLLOVERRIDES=dwmapi=n")
windows_test(host_program_run 1920x1040 96 host_program_tests.exe program_passes)
windows_test(host_program_failure 1920x1040 96 host_program_tests.exe program_ends)
windows_test(host_program_console 1920x1040 96 host_program_tests.exe program_opens_a_console)
windows_test(host_program_missing_plugin 1920x1040 96 host_program_tests.exe program_does_not_start)
windows_test(host_program_files 1920x1040 96 host_program_tests.exe program_carries)
windows_test(host_program_layout 1920x1040 96 host_program_tests.exe shipped_folder)
windows_test(host_program_size_1920_96 1920x1040 96 host_program_tests.exe
    program_window_size 1280 800 96)
windows_test(host_program_size_1024_96 1024x728 96 host_program_tests.exe
    program_window_size 984 688 96)
windows_test(host_program_size_1920_144 1920x1040 144 host_program_tests.exe
    program_window_size 1860 979 144)

# The store's Windows file layer under Wine: saves byte for byte, failed writes, flushes and
# replaces leaving the old file, leftovers, the size limit, the lock (its own prefix).
if(windows_qt_missing EQUAL 0)
    add_test(NAME windows_app_store
        COMMAND "${CMAKE_SOURCE_DIR}/windows/tests/store/run_store_test.sh"
            "${BROTHWELL_WINDOWS_QT}" "${windows_dir}/store-test")
else()
    add_test(NAME windows_app_store COMMAND ${CMAKE_COMMAND} -E echo
        "skipped: Qt for Windows is not built (scripts/windows-qt)")
    set_tests_properties(windows_app_store PROPERTIES SKIP_REGULAR_EXPRESSION "skipped:")
endif()
set_tests_properties(windows_app_store PROPERTIES
    LABELS "windows;windows-app" RESOURCE_LOCK wine TIMEOUT 600)

# What the host's tests ask of any engine, asked of the shipped program with the real one:
# the window's size from the work area and the system DPI, and exit code 0 on closing.
foreach(size 1920_96 1024_96 1920_144)
    string(REPLACE "_" ";" parts ${size})
    list(GET parts 0 width)
    list(GET parts 1 dpi)
    if(size STREQUAL "1920_96")
        set(expected 1280 800)
        set(screen 1920x1040)
    elseif(size STREQUAL "1024_96")
        set(expected 984 688)
        set(screen 1024x728)
    else()
        set(expected 1860 979)
        set(screen 1920x1040)
    endif()
    windows_test(windows_app_size_${size} ${screen} ${dpi} host_program_tests.exe
        program_window_size ${expected} ${dpi})
    set_tests_properties(windows_app_size_${size} PROPERTIES
        ENVIRONMENT "BROTHWELL_PROGRAM_FOLDER=Brothwell" LABELS "windows;windows-app"
        SKIP_RETURN_CODE 77)
endforeach()

# The recipe book itself in the real Brothwell.exe (windows_program above), driven under Wine as
# a user would: each case starts its own X display; they take turns in the one prefix.
find_program(BROTHWELL_TESSERACT tesseract)
foreach(case grid search recipe favourite theme close pdf cookbook print pdf-printer
        no-builder)
    add_test(NAME windows_app_${case}
        COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/host/tests/app_under_wine.py" "${wine_prefix}"
            "${windows_dir}/Brothwell" "${windows_dir}/tests/wine_control.exe"
            "${CMAKE_BINARY_DIR}/screenshots" ${case})
    set_tests_properties(windows_app_${case} PROPERTIES
        FIXTURES_REQUIRED wine_prefix LABELS "windows;windows-app" RESOURCE_LOCK wine
        TIMEOUT 300 SKIP_RETURN_CODE 77)
endforeach()
# The documents are held against the Linux program's; printing goes to a CUPS server of the
# test's own, which Wine lists as a printer.
set_tests_properties(windows_app_pdf windows_app_cookbook windows_app_print PROPERTIES
    ENVIRONMENT "BROTHWELL_LINUX_PROGRAM=$<TARGET_FILE:brothwell>")

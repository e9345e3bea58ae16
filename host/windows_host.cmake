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

# The Debian package, built by CPack's DEB generator from the install rules:
#   cpack -G DEB -B <dir>   (scripts/package does it in its own build tree)
# gives <dir>/brothwell_<version>_amd64.deb installing under /usr.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brothwell)
set(CPACK_PACKAGE_VENDOR Quillfern)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "recipe book for noodle-soup bowls and their master sauces")
# Debian wants the long description in lines of at most 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Brothwell is a desktop recipe book for noodle soups (ramen, pho, laksa,\n"
    "udon, soba and more) and the master sauces each bowl is built on. Every\n"
    "recipe and photo comes with the program: no account, no server, no\n"
    "network.\n"
    "\n"
    "Browse, search and filter the bowls, read a recipe or a sauce, keep\n"
    "favourites and private notes, build a shopping list, cook step by step\n"
    "with several kitchen timers, share a recipe as text or print it as a PDF\n"
    "document, and pick a light, dark or system look.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quillfern <brothwell@quillfern.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quillfern.com/brothwell")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Native Wayland windows when the desktop offers Wayland; X11 (through XWayland) otherwise.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)

# Shared libraries the program links: dpkg-shlibdeps, which follows the program's RUNPATH to
# the private libapp.so.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What Qt loads at run time (the QML modules the views import, the image-format plug-ins the
# shipped pictures need) is invisible to dpkg-shlibdeps; runtime-deps.cmake finds the owning
# packages when the package is made.
get_target_property(CPACK_BROTHWELL_QMLIMPORTSCANNER Qt6::qmlimportscanner IMPORTED_LOCATION)
set(CPACK_BROTHWELL_QML_ROOT ${CMAKE_SOURCE_DIR}/app)
set(CPACK_BROTHWELL_QML_DIR ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML})
set(CPACK_BROTHWELL_PLUGIN_DIR ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS})
set(CPACK_BROTHWELL_ASSETS ${CMAKE_SOURCE_DIR}/assets)
# Libraries the program opens itself on first use, also invisible to dpkg-shlibdeps: libcups
# (cups_print_service.cpp), by its soname.
get_filename_component(cups_dir ${CUPS_LIBRARIES} DIRECTORY)
set(CPACK_BROTHWELL_OPENED_LIBRARIES ${cups_dir}/libcups.so.2)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/runtime-deps.cmake)

include(CPack)

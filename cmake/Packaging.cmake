# The installed program and its .deb.
#
# Installed, the program's data sits beside the binary, laid out as in the
# source tree, so every reader names its files once:
#   <prefix>/bin/bailacaras
#   <prefix>/share/bailacaras/assets/...
#   <prefix>/share/bailacaras/servers/adserver/data/...
# The binary finds that folder through BC_DATA_FROM_BINARY (platform/files/ProgramData).
include(GNUInstallDirs)

set(BC_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/bailacaras)
file(RELATIVE_PATH BC_DATA_FROM_BINARY
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/bailacaras)

# The rules name targets made by the folders below; they are written once the
# whole tree is configured. A partial build (BC_ONLY) installs what it has.
function(bc_install_program)
  if(NOT TARGET bailacaras)
    return()
  endif()
  install(TARGETS bailacaras bailacaras-window RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets DESTINATION ${BC_INSTALL_DATADIR})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/servers/adserver/data
    DESTINATION ${BC_INSTALL_DATADIR}/servers/adserver)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL bc_install_program)

# `cpack` in the build folder makes build/bailacaras_<version>_<arch>.deb.
file(STRINGS ${CMAKE_SOURCE_DIR}/common/AppVersion.h _bc_version_line
  REGEX "kVersionApp = \"[^\"]+\"")
string(REGEX REPLACE ".*\"([^\"]+)\".*" "\\1" BC_VERSION "${_bc_version_line}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bailacaras)
set(CPACK_PACKAGE_VERSION ${BC_VERSION})
set(CPACK_PACKAGE_CONTACT "bailacaras developers <bailacaras@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Dancing Faces: a face from a photo on cartoon dancers, recorded to a video")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the binary links come from dpkg-shlibdeps; what it opens by
# name is listed here: the app's fonts, the time zones flows name, and
# xdg-open for the folders and pages it opens.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-comfortaa, fonts-dejavu-core, tzdata, xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)

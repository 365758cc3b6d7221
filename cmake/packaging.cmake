# A Debian package of what is installed: cpack in a build folder, or the
# package workflow preset.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

set(RANK5_PACKAGE_MAINTAINER "rank5 developers <rank5@example.org>" CACHE STRING
    "Maintainer named in the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rank5)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "rank5 reads five integers from standard input and writes, for each in"
    "the order read, how many of the five are strictly less than it, one"
    "count per line. Input that is not five signed 32-bit integers is"
    "reported on standard error with exit status 1.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RANK5_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# A static binary needs nothing; a dynamic one depends on the libraries it
# links, as dpkg-shlibdeps (package dpkg-dev) finds them.
if(NOT RANK5_LINKED_STATICALLY)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)

# Release artifacts, made by cpack in a build folder or by a workflow preset:
# on Linux a Debian package (cmake/make-deb.cmake), for Windows a ZIP
# (cmake/make-zip.cmake). CPack stages what the install rules install and
# hands it to that script, which makes the artifact so that the same sources
# and toolchain always give the same bytes.

# The newest CHANGELOG entry must be the version being built.
file(STRINGS "${PROJECT_SOURCE_DIR}/CHANGELOG" newest REGEX "^rank5 \\(" LIMIT_COUNT 1)
if(NOT newest MATCHES "^rank5 \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "CHANGELOG's newest entry is '${newest}', but project() says "
        "${PROJECT_VERSION}: add an entry for it")
endif()

set(CPACK_PACKAGE_NAME rank5)
set(CPACK_GENERATOR External)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_RANK5_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_RANK5_BINARY_DIR "${PROJECT_BINARY_DIR}")
set(CPACK_RANK5_STRIP "${CMAKE_STRIP}")

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    set(CPACK_EXTERNAL_PACKAGE_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/make-zip.cmake")
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(CPACK_RANK5_ZIP_NAME rank5-${PROJECT_VERSION}-win64)
    else()
        set(CPACK_RANK5_ZIP_NAME rank5-${PROJECT_VERSION}-win32)
    endif()
    include(CPack)
    return()
endif()
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

set(CPACK_EXTERNAL_PACKAGE_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/make-deb.cmake")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(RANK5_PACKAGE_MAINTAINER "rank5 developers <rank5@example.org>" CACHE STRING
    "Maintainer named in the Debian package")
set(CPACK_RANK5_MAINTAINER "${RANK5_PACKAGE_MAINTAINER}")
set(CPACK_RANK5_SUMMARY "${PROJECT_DESCRIPTION}")
string(JOIN "\n" CPACK_RANK5_DESCRIPTION
    "rank5 reads five integers from standard input and writes, for each in"
    "the order read, how many of the five are strictly less than it, one"
    "count per line. Input that is not five signed 32-bit integers is"
    "reported on standard error with exit status 1.")
set(CPACK_RANK5_STATIC ${RANK5_LINKED_STATICALLY})
set(CPACK_RANK5_STATIC_PIE ${RANK5_STATIC_PIE})

# The Debian name of the target's architecture, by its multiarch triplet
# (CMAKE_LIBRARY_ARCHITECTURE, which CMake finds for the native compiler and
# the cross toolchain files set).
set(architectures
    x86_64-linux-gnu=amd64 aarch64-linux-gnu=arm64 i686-linux-gnu=i386 i386-linux-gnu=i386
    s390x-linux-gnu=s390x arm-linux-gnueabihf=armhf arm-linux-gnueabi=armel
    powerpc64le-linux-gnu=ppc64el mips64el-linux-gnuabi64=mips64el mipsel-linux-gnu=mipsel
    riscv64-linux-gnu=riscv64)
set(architecture "")
foreach(pair IN LISTS architectures)
    if(pair MATCHES "^${CMAKE_LIBRARY_ARCHITECTURE}=(.*)$")
        set(architecture ${CMAKE_MATCH_1})
    endif()
endforeach()
set(RANK5_DEB_ARCHITECTURE "" CACHE STRING
    "Debian architecture of the package (empty: the one for CMAKE_LIBRARY_ARCHITECTURE)")
if(RANK5_DEB_ARCHITECTURE)
    set(architecture "${RANK5_DEB_ARCHITECTURE}")
endif()
if(NOT architecture)
    message(STATUS "rank5: no Debian architecture for '${CMAKE_LIBRARY_ARCHITECTURE}'; "
        "set RANK5_DEB_ARCHITECTURE to package")
endif()
set(CPACK_RANK5_ARCHITECTURE "${architecture}")
set(CPACK_RANK5_TRIPLET "${CMAKE_LIBRARY_ARCHITECTURE}")

# A static program carries the C and C++ runtimes in it, so its package names
# the sources they were built from (Built-Using). The link writes a map of
# what went into the program, from which cmake/make-deb.cmake finds them.
if(RANK5_LINKED_STATICALLY)
    set(CPACK_RANK5_LINK_MAP "${CMAKE_CURRENT_BINARY_DIR}/rank5.map")
    target_link_options(rank5 PRIVATE "LINKER:-Map=${CPACK_RANK5_LINK_MAP}")
endif()

include(CPack)

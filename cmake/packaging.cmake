# Release artifacts, made by cpack in a build folder or by a workflow preset:
# on Linux a Debian package, an RPM and an archive of the static program
# (cmake/make-linux.cmake), for Windows and WASI a ZIP (cmake/make-zip.cmake).
# CPack stages what the install rules install and hands it to that script,
# which makes the artifacts so that the same sources and toolchain always
# give the same bytes.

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

if(CMAKE_SYSTEM_NAME STREQUAL "Windows" OR CMAKE_SYSTEM_NAME STREQUAL "WASI")
    set(CPACK_EXTERNAL_PACKAGE_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/make-zip.cmake")
    if(WIN32)
        set(CPACK_RANK5_ZIP_WINDOWS ON)
        set(CPACK_RANK5_ZIP_PROGRAMS bin/rank5.exe)
        if(CMAKE_SIZEOF_VOID_P EQUAL 8)
            set(CPACK_RANK5_ZIP_NAME rank5-${PROJECT_VERSION}-win64)
        else()
            set(CPACK_RANK5_ZIP_NAME rank5-${PROJECT_VERSION}-win32)
        endif()
    else()
        set(CPACK_RANK5_ZIP_PROGRAMS bin/rank5.wasm bin/wasi-run.mjs)
        set(CPACK_RANK5_ZIP_NAME rank5-${PROJECT_VERSION}-wasi)
    endif()
    include(CPack)
    return()
endif()
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

set(CPACK_EXTERNAL_PACKAGE_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/make-linux.cmake")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(RANK5_PACKAGE_MAINTAINER "rank5 developers <rank5@example.org>" CACHE STRING
    "Maintainer named in the Debian package and the RPM")
set(CPACK_RANK5_MAINTAINER "${RANK5_PACKAGE_MAINTAINER}")
set(CPACK_RANK5_SUMMARY "${PROJECT_DESCRIPTION}")
# RPM's summary starts with a capital letter, Debian's need not.
string(SUBSTRING "${PROJECT_DESCRIPTION}" 0 1 first)
string(SUBSTRING "${PROJECT_DESCRIPTION}" 1 -1 rest)
string(TOUPPER "${first}" first)
set(CPACK_RANK5_RPM_SUMMARY "${first}${rest}")
string(JOIN "\n" CPACK_RANK5_DESCRIPTION
    "rank5 reads five integers from standard input and writes, for each in"
    "the order read, how many of the five are strictly less than it, one"
    "count per line. Input that is not five signed 32-bit integers is"
    "reported on standard error with exit status 1.")
set(CPACK_RANK5_STATIC ${RANK5_LINKED_STATICALLY})
set(CPACK_RANK5_STATIC_PIE ${RANK5_STATIC_PIE})

# The Debian and RPM names of the target's architecture, by its multiarch
# triplet (CMAKE_LIBRARY_ARCHITECTURE, which CMake finds for the native
# compiler and the cross toolchain files set). RPM's are those of its own
# platform list: armv7hl is ARMv7 with hard float, armv5tel ARMv5TE.
set(architectures
    "x86_64-linux-gnu         amd64     x86_64"
    "i386-linux-gnu           i386      i686"
    "i686-linux-gnu           i386      i686"
    "aarch64-linux-gnu        arm64     aarch64"
    "s390x-linux-gnu          s390x     s390x"
    "arm-linux-gnueabihf      armhf     armv7hl"
    "arm-linux-gnueabi        armel     armv5tel"
    "powerpc64le-linux-gnu    ppc64el   ppc64le"
    "mips64el-linux-gnuabi64  mips64el  mips64el"
    "mipsel-linux-gnu         mipsel    mipsel"
    "riscv64-linux-gnu        riscv64   riscv64")
set(architecture "")
set(CPACK_RANK5_RPM_ARCHITECTURE "")
foreach(row IN LISTS architectures)
    if(row MATCHES "^${CMAKE_LIBRARY_ARCHITECTURE} +([^ ]+) +([^ ]+)$")
        set(architecture ${CMAKE_MATCH_1})
        set(CPACK_RANK5_RPM_ARCHITECTURE ${CMAKE_MATCH_2})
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

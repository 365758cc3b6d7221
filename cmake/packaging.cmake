# The release artifacts of RANK5_TARGET, a line of data/targets: on Linux a
# Debian package, an RPM and an archive of the static program
# (cmake/make-linux.cmake), for Windows and WASI a ZIP (cmake/make-zip.cmake).
# cpack stages what the install rules install and hands it to that script,
# which makes the artifacts so that the same sources and toolchain always give
# the same bytes. Included only where RANK5_TARGET asks for packaging.

include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
rank5_target_fact(kind "${RANK5_TARGET}" kind)
rank5_target_fact(CPACK_RANK5_ARCHITECTURE "${RANK5_TARGET}" deb)
rank5_target_fact(CPACK_RANK5_RPM_ARCHITECTURE "${RANK5_TARGET}" rpm)
rank5_target_fact(CPACK_RANK5_GLIBC "${RANK5_TARGET}" glibc)

# The program must be what data/targets says the target ships.
if(NOT (kind STREQUAL "pe" AND WIN32) AND NOT (kind STREQUAL "wasm" AND CMAKE_SYSTEM_NAME STREQUAL "WASI")
        AND NOT (kind STREQUAL RANK5_LINKAGE AND CMAKE_SYSTEM_NAME STREQUAL "Linux"))
    message(FATAL_ERROR "data/targets says ${RANK5_TARGET} is a ${kind} program, but this build "
        "makes a ${CMAKE_SYSTEM_NAME} program linked ${RANK5_LINKAGE}: configure it with its preset, "
        "which names its toolchain file and sets the options that data/targets gives")
endif()

set(CPACK_PACKAGE_NAME rank5)
set(CPACK_GENERATOR External)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_RANK5_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_RANK5_BINARY_DIR "${PROJECT_BINARY_DIR}")
set(CPACK_RANK5_STRIP "${CMAKE_STRIP}")
set(CPACK_RANK5_OBJDUMP "${CMAKE_OBJDUMP}")
set(CPACK_RANK5_READELF "${CMAKE_READELF}")
if(NOT CPACK_RANK5_READELF)
    set(CPACK_RANK5_READELF readelf)
endif()
# The symbol of main: the C name with the compiler's label prefix (_ for
# 32-bit Windows).
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dM -E -x c++ /dev/null
    OUTPUT_VARIABLE macros COMMAND_ERROR_IS_FATAL ANY)
set(prefix "")
if(macros MATCHES "#define __USER_LABEL_PREFIX__ ([A-Za-z_]*)")
    set(prefix "${CMAKE_MATCH_1}")
endif()
set(CPACK_RANK5_MAIN_SYMBOL "${prefix}main")
# The notices are written by release/components.mjs, under Node.js.
rank5_find_tool(RANK5_NODE node)
set(CPACK_RANK5_NODE "${RANK5_NODE}")
set(CPACK_RANK5_TARGET "${RANK5_TARGET}")
set(CPACK_RANK5_KIND "${kind}")

# The program carries the C and C++ runtimes in it, so its artifacts carry
# their notices, and a .deb names their sources (Built-Using). The link
# writes a map of what went into the program, from which
# release/components.mjs finds them.
set(CPACK_RANK5_LINK_MAP "${CMAKE_CURRENT_BINARY_DIR}/rank5.map")
target_link_options(rank5 PRIVATE "LINKER:-Map=${CPACK_RANK5_LINK_MAP}")

if(kind STREQUAL "pe" OR kind STREQUAL "wasm")
    set(CPACK_EXTERNAL_PACKAGE_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/make-zip.cmake")
    if(kind STREQUAL "pe")
        set(CPACK_RANK5_ZIP_PROGRAMS bin/rank5.exe)
    else()
        set(CPACK_RANK5_ZIP_PROGRAMS bin/rank5.wasm bin/wasi-run.mjs)
    endif()
    include(CPack)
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
    "count per line. Input whose first five values are not signed 32-bit"
    "integers is reported on standard error with exit status 1; nothing"
    "after the fifth value's last digit is read.")

include(CPack)

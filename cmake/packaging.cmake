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

# The Debian architecture of the packaged program.
set(architectures x86_64=amd64 aarch64=arm64 i686=i386 i386=i386 s390x=s390x)
set(architecture "")
foreach(pair IN LISTS architectures)
    if(pair MATCHES "^${CMAKE_SYSTEM_PROCESSOR}=(.*)$")
        set(architecture ${CMAKE_MATCH_1})
    endif()
endforeach()
set(RANK5_DEB_ARCHITECTURE "${architecture}" CACHE STRING
    "Debian architecture of the package (empty: found from CMAKE_SYSTEM_PROCESSOR)")
if(RANK5_DEB_ARCHITECTURE)
    set(architecture "${RANK5_DEB_ARCHITECTURE}")
endif()
if(NOT architecture)
    message(STATUS "rank5: no Debian architecture for ${CMAKE_SYSTEM_PROCESSOR}; "
        "set RANK5_DEB_ARCHITECTURE to package")
endif()
set(CPACK_RANK5_ARCHITECTURE "${architecture}")

# A static program carries the C and C++ runtimes in it, so the package names
# the source packages they were built from, at the versions installed here
# (Built-Using). The libraries are the ones the linker actually opens for
# this program, as its trace lists them; dpkg says which package holds each.
function(rank5_built_using out)
    set(probe "${CMAKE_CURRENT_BINARY_DIR}/built-using-probe")
    separate_arguments(flags NATIVE_COMMAND "${CMAKE_CXX_FLAGS}")
    execute_process(
        COMMAND "${CMAKE_CXX_COMPILER}" ${flags} -std=c++17 -c
            "${PROJECT_SOURCE_DIR}/src/rank5.cpp" -o "${probe}.o"
        ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(status EQUAL 0)
        execute_process(
            COMMAND "${CMAKE_CXX_COMPILER}" ${flags} -static -Wl,--trace "${probe}.o" -o "${probe}"
            OUTPUT_VARIABLE trace ERROR_VARIABLE errors RESULT_VARIABLE status)
    endif()
    file(REMOVE "${probe}" "${probe}.o")
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "rank5: cannot trace the static link for Built-Using:\n${errors}")
    endif()
    string(REGEX MATCHALL "[^\n]+" files "${trace}")
    set(sources "")
    foreach(file IN LISTS files)
        if(NOT file MATCHES "^/.*\\.(a|o)$" OR file STREQUAL "${probe}.o")
            continue()
        endif()
        file(REAL_PATH "${file}" path)
        execute_process(COMMAND dpkg-query -S "${path}"
            OUTPUT_VARIABLE owner ERROR_QUIET RESULT_VARIABLE status)
        if(NOT status EQUAL 0 OR NOT owner MATCHES "^([^:, ]+)")
            message(STATUS "rank5: no Debian package holds ${path}; Built-Using leaves it out")
            continue()
        endif()
        execute_process(
            COMMAND dpkg-query -W "-f=\${source:Package} (= \${source:Version})" "${CMAKE_MATCH_1}"
            OUTPUT_VARIABLE source RESULT_VARIABLE status)
        if(status EQUAL 0)
            list(APPEND sources "${source}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES sources)
    list(SORT sources)
    list(JOIN sources ", " joined)
    set(${out} "${joined}" PARENT_SCOPE)
endfunction()

set(CPACK_RANK5_BUILT_USING "")
if(RANK5_LINKED_STATICALLY)
    find_program(RANK5_DPKG_QUERY dpkg-query)
    if(RANK5_DPKG_QUERY)
        rank5_built_using(CPACK_RANK5_BUILT_USING)
        message(STATUS "rank5: Built-Using: ${CPACK_RANK5_BUILT_USING}")
    endif()
endif()

include(CPack)

# Debian packages taken by version from Debian's archive, not from what is
# installed: apt-get download fetches the .deb that apt's package lists name
# for that version, which apt checks against the archive's signed lists,
# and dpkg-deb unpacks it, with its control files, into a folder of its own.
# Any user can fetch; apt must know the package's architecture (dpkg
# --add-architecture, then apt-get update, as root) and the archive must
# still serve that version.
#
#   rank5_fetch_deb(OUT PACKAGE VERSION INTO)
#       PACKAGE (NAME or NAME:ARCH) of VERSION unpacked into a folder under
#       INTO, once; OUT is that folder, whose DEBIAN/ holds the package's
#       control and md5sums, and whose files have been checked against them
#   cmake -D PACKAGE=... -D VERSION=... -D INTO=... -P cmake/fetch.cmake
#       the same, for the release tools; prints the folder
include_guard(GLOBAL)

function(rank5_fetch_deb out package version into)
    string(REGEX REPLACE ":.*" "" name "${package}")
    string(REGEX REPLACE "[^A-Za-z0-9.+~-]" "_" folder "${package}_${version}")
    set(dir "${into}/${folder}")
    set(${out} "${dir}" PARENT_SCOPE)
    if(EXISTS "${dir}/DEBIAN/control")
        return()
    endif()
    file(MAKE_DIRECTORY "${into}")
    string(RANDOM LENGTH 8 nonce)
    set(work "${into}/.fetch-${folder}-${nonce}")
    file(REMOVE_RECURSE "${work}")
    file(MAKE_DIRECTORY "${work}")
    execute_process(COMMAND apt-get download "${package}=${version}"
        WORKING_DIRECTORY "${work}" RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
    file(GLOB debs "${work}/*.deb")
    list(LENGTH debs count)
    if(NOT status EQUAL 0 OR NOT count EQUAL 1)
        file(REMOVE_RECURSE "${work}")
        string(REGEX MATCH ":[a-z0-9]+$" arch "${package}")
        string(REPLACE ":" "" arch "${arch}")
        set(add "")
        if(arch)
            set(add "dpkg --add-architecture ${arch} && ")
        endif()
        message(FATAL_ERROR "fetch: apt-get download ${package}=${version} fails:\n${errors}"
            "apt must know the package (as root: ${add}apt-get update), and its archive must still serve "
            "that version: where it no longer does, give apt a source that does, such as snapshot.debian.org")
    endif()
    execute_process(COMMAND dpkg-deb -R "${debs}" "${work}/tree" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND dpkg-deb -f "${debs}" Package Version
        OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
    if(NOT fields MATCHES "^Package: ${name}\nVersion: ([^\n]+)\n$" OR NOT CMAKE_MATCH_1 STREQUAL version)
        file(REMOVE_RECURSE "${work}")
        message(FATAL_ERROR "fetch: what apt-get download gave for ${package}=${version} is not that package")
    endif()
    # Every file as the package's own sums give it.
    if(EXISTS "${work}/tree/DEBIAN/md5sums")
        execute_process(COMMAND md5sum --check --quiet --strict "${work}/tree/DEBIAN/md5sums"
            WORKING_DIRECTORY "${work}/tree" RESULT_VARIABLE status OUTPUT_VARIABLE failed ERROR_VARIABLE failed)
        if(NOT status EQUAL 0)
            file(REMOVE_RECURSE "${work}")
            message(FATAL_ERROR "fetch: ${package} ${version} does not hold what its sums say:\n${failed}")
        endif()
    endif()
    # Another configure that fetched the same at the same time may have put
    # its copy in place first; either is the same.
    file(RENAME "${work}/tree" "${dir}" RESULT rename)
    file(REMOVE_RECURSE "${work}")
    if(NOT EXISTS "${dir}/DEBIAN/control")
        message(FATAL_ERROR "fetch: could not put ${package} ${version} into ${dir}: ${rename}")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT PACKAGE OR NOT VERSION OR NOT INTO)
        message(FATAL_ERROR "fetch: PACKAGE, VERSION and INTO are needed")
    endif()
    rank5_fetch_deb(dir "${PACKAGE}" "${VERSION}" "${INTO}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${dir}")
endif()

# Debian packages taken by version from Debian's archive, not from what is
# installed: apt-get download fetches the .deb that apt's package lists name
# for that version, which apt checks against the archive's signed lists,
# and dpkg-deb unpacks it, with its control files, into a folder of its own.
# Any user can fetch; apt must know the package's architecture (dpkg
# --add-architecture, then apt-get update, as root) and the archive must
# still serve that version.
#
#   rank5_fetch_debs(OUT INTO SPEC...)
#       each SPEC, NAME[:ARCH]=VERSION, unpacked into a folder of its own
#       under INTO, once, all that are not there yet in one call of apt (which
#       takes seconds to read its lists each time); OUT is the list of those
#       folders, in the order of the SPECs, each with DEBIAN/ holding the
#       package's control and md5sums, and its files checked against them
#   cmake -D PACKAGES=SPEC[;SPEC...] -D INTO=... -P cmake/fetch.cmake
#       the same, for the release tools; prints the folders, one a line
include_guard(GLOBAL)

# The parts of SPEC, NAME[:ARCH]=VERSION, as name, arch (empty where it
# names none) and version, and the folder under INTO that it is unpacked
# into, as dir, in the caller's scope.
macro(rank5_fetch_spec spec into)
    if(NOT "${spec}" MATCHES "^([^:=]+)(:([a-z0-9]+))?=(.+)$")
        message(FATAL_ERROR "fetch: ${spec} is not NAME[:ARCH]=VERSION")
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(arch "${CMAKE_MATCH_3}")
    set(version "${CMAKE_MATCH_4}")
    string(REGEX REPLACE "[^A-Za-z0-9.+~-]" "_" dir "${CMAKE_MATCH_1}${CMAKE_MATCH_2}_${version}")
    set(dir "${into}/${dir}")
endmacro()

function(rank5_fetch_debs out into)
    set(folders "")
    set(wanted "")
    foreach(spec IN LISTS ARGN)
        rank5_fetch_spec("${spec}" "${into}")
        list(APPEND folders "${dir}")
        if(NOT EXISTS "${dir}/DEBIAN/control")
            list(APPEND wanted "${spec}")
        endif()
    endforeach()
    set(${out} "${folders}" PARENT_SCOPE)
    list(REMOVE_DUPLICATES wanted)
    if(NOT wanted)
        return()
    endif()
    file(MAKE_DIRECTORY "${into}")
    string(RANDOM LENGTH 8 nonce)
    set(work "${into}/.fetch-${nonce}")
    file(REMOVE_RECURSE "${work}")
    file(MAKE_DIRECTORY "${work}/debs")
    execute_process(COMMAND apt-get download ${wanted}
        WORKING_DIRECTORY "${work}/debs" RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
    if(NOT status EQUAL 0)
        file(REMOVE_RECURSE "${work}")
        set(add "")
        foreach(spec IN LISTS wanted)
            rank5_fetch_spec("${spec}" "${into}")
            if(arch)
                list(APPEND add "dpkg --add-architecture ${arch} && ")
            endif()
        endforeach()
        list(REMOVE_DUPLICATES add)
        list(JOIN add "" add)
        list(JOIN wanted " " wanted)
        message(FATAL_ERROR "fetch: apt-get download ${wanted} fails:\n${errors}"
            "apt must know each package (as root: ${add}apt-get update), and its archive must still serve "
            "that version: where it no longer does, give apt a source that does, such as snapshot.debian.org")
    endif()
    file(GLOB debs "${work}/debs/*.deb")
    foreach(spec IN LISTS wanted)
        rank5_fetch_spec("${spec}" "${into}")
        # The one .deb that apt gave for it, by its own control file.
        set(found "")
        foreach(deb IN LISTS debs)
            execute_process(COMMAND dpkg-deb -f "${deb}" Package Version Architecture
                OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
            if(NOT fields MATCHES "^Package: ([^\n]+)\nVersion: ([^\n]+)\nArchitecture: ([^\n]+)\n$")
                continue()
            endif()
            if(CMAKE_MATCH_1 STREQUAL name AND CMAKE_MATCH_2 STREQUAL version
                    AND (NOT arch OR CMAKE_MATCH_3 STREQUAL arch))
                list(APPEND found "${deb}")
            endif()
        endforeach()
        list(LENGTH found count)
        if(NOT count EQUAL 1)
            file(REMOVE_RECURSE "${work}")
            message(FATAL_ERROR "fetch: what apt-get download gave holds not one ${spec}")
        endif()
        file(REMOVE_RECURSE "${work}/tree")
        execute_process(COMMAND dpkg-deb -R "${found}" "${work}/tree" COMMAND_ERROR_IS_FATAL ANY)
        # Every file as the package's own sums give it.
        if(EXISTS "${work}/tree/DEBIAN/md5sums")
            execute_process(COMMAND md5sum --check --quiet --strict "${work}/tree/DEBIAN/md5sums"
                WORKING_DIRECTORY "${work}/tree" RESULT_VARIABLE status OUTPUT_VARIABLE failed ERROR_VARIABLE failed)
            if(NOT status EQUAL 0)
                file(REMOVE_RECURSE "${work}")
                message(FATAL_ERROR "fetch: ${spec} does not hold what its sums say:\n${failed}")
            endif()
        endif()
        # Another configure that fetched the same at the same time may have
        # put its copy in place first; either is the same.
        file(RENAME "${work}/tree" "${dir}" RESULT rename)
        file(REMOVE_RECURSE "${work}/tree")
        if(NOT EXISTS "${dir}/DEBIAN/control")
            file(REMOVE_RECURSE "${work}")
            message(FATAL_ERROR "fetch: could not put ${spec} into ${dir}: ${rename}")
        endif()
    endforeach()
    file(REMOVE_RECURSE "${work}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT PACKAGES OR NOT INTO)
        message(FATAL_ERROR "fetch: PACKAGES and INTO are needed")
    endif()
    rank5_fetch_debs(dirs "${INTO}" ${PACKAGES})
    foreach(dir IN LISTS dirs)
        execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${dir}")
    endforeach()
endif()

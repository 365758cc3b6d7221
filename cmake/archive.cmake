# Every tarball of a release, written one way: GNU tar in ustar format, the
# members sorted by name, owned by root, readable by all, dated with the
# source date, then gzip with no name or time stored, so that the same tree
# gives the same bytes whoever packs it, wherever and whenever.
#
#   rank5_tar(OUT DIRECTORY EPOCH [TRANSFORM EXPRESSION...] [FILES_FROM LIST] [MEMBERS NAME...])
#       packs the MEMBERS of DIRECTORY (or the NUL-separated names in the
#       file LIST) into OUT, their names changed by tar's --transform
#       EXPRESSIONs, one after the other
#   cmake -D OUT=... -D DIRECTORY=... -D EPOCH=... [-D TRANSFORM=...]
#         [-D FILES_FROM=...] [-D MEMBERS=NAME;...] -P cmake/archive.cmake
#       the same, for the release tools and the tests
include_guard(GLOBAL)

function(rank5_tar out directory epoch)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" "FILES_FROM" "TRANSFORM;MEMBERS")
    set(options --create --format=ustar --sort=name --owner=0 --group=0 --numeric-owner
        --mode=u+rw,go=rX "--mtime=@${epoch}")
    foreach(expression IN LISTS arg_TRANSFORM)
        list(APPEND options "--transform=${expression}")
    endforeach()
    if(arg_FILES_FROM)
        list(APPEND options --null "--files-from=${arg_FILES_FROM}")
    endif()
    execute_process(
        COMMAND tar ${options} -- ${arg_MEMBERS}
        COMMAND gzip -9n
        WORKING_DIRECTORY "${directory}" OUTPUT_FILE "${out}"
        RESULTS_VARIABLE statuses)
    if(NOT statuses STREQUAL "0;0")
        file(REMOVE "${out}")
        message(FATAL_ERROR "archive: tar or gzip failed packing ${out} from ${directory}")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT OUT OR NOT DIRECTORY OR NOT EPOCH MATCHES "^[0-9]+$")
        message(FATAL_ERROR "archive: OUT, DIRECTORY and EPOCH (seconds since 1970) are needed")
    endif()
    set(more "")
    foreach(option TRANSFORM FILES_FROM)
        if(DEFINED ${option})
            list(APPEND more ${option} ${${option}})
        endif()
    endforeach()
    rank5_tar("${OUT}" "${DIRECTORY}" "${EPOCH}" ${more} MEMBERS ${MEMBERS})
endif()

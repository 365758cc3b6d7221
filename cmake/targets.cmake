# The CMake reader of data/targets, the release targets' facts: the first
# line that is not a comment names the columns, and a fact is taken by its
# column's name.
#
#   rank5_target_names(OUT)               the targets' names, in order
#   rank5_target_fact(OUT NAME COLUMN)    one fact of the target NAME
#   rank5_artifacts(OUT VERSION [NAME])   the names of the release's files
#
# They stop the configure, naming the problem, on a target or a column that
# the table does not have. And of data/tools, the tools' packages:
#
#   rank5_tool_package(OUT GIVES)         the package that gives GIVES
#   rank5_find_tool(VAR COMMAND)          find_program, or stop naming its package
include_guard(GLOBAL)

set(RANK5_TARGETS_FILE "${CMAKE_CURRENT_LIST_DIR}/../data/targets")
get_filename_component(RANK5_TARGETS_FILE "${RANK5_TARGETS_FILE}" ABSOLUTE)

function(rank5_tool_package out gives)
    file(STRINGS "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../data/tools" lines REGEX "^[^# \t]")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "[ \t]+" ";" row "${line}")
        list(GET row 1 given)
        if(given STREQUAL gives)
            list(GET row 0 package)
            set(${out} "${package}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "data/tools names no package that gives ${gives}")
endfunction()

function(rank5_find_tool var command)
    find_program(${var} "${command}")
    if(NOT ${var})
        rank5_tool_package(package "${command}")
        message(FATAL_ERROR "${command} was not found: install it (apt-get install ${package})")
    endif()
endfunction()

# The table's lines that are not comments, each with its values separated by
# |; the first is the columns' names.
function(rank5_targets_lines out)
    file(STRINGS "${RANK5_TARGETS_FILE}" lines REGEX "^[ \t]*[^# \t]")
    set(result "")
    foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        string(REGEX REPLACE "[ \t]+" "|" line "${line}")
        list(APPEND result "${line}")
    endforeach()
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(rank5_target_names out)
    rank5_targets_lines(lines)
    list(POP_FRONT lines)
    set(names "")
    foreach(line IN LISTS lines)
        string(REPLACE "|" ";" row "${line}")
        list(GET row 0 name)
        list(APPEND names "${name}")
    endforeach()
    set(${out} "${names}" PARENT_SCOPE)
endfunction()

function(rank5_target_fact out name column)
    rank5_targets_lines(lines)
    list(POP_FRONT lines header)
    string(REPLACE "|" ";" columns "${header}")
    list(FIND columns "${column}" at)
    if(at LESS 0)
        message(FATAL_ERROR "data/targets has no column '${column}'")
    endif()
    list(LENGTH columns width)
    foreach(line IN LISTS lines)
        string(REPLACE "|" ";" row "${line}")
        list(GET row 0 first)
        if(first STREQUAL name)
            list(LENGTH row length)
            if(NOT length EQUAL width)
                message(FATAL_ERROR "data/targets: the line of ${name} has ${length} values "
                    "for ${width} columns")
            endif()
            list(GET row ${at} value)
            set(${out} "${value}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "'${name}' is not a target that data/targets names")
endfunction()

# The one place where the release's file names are made: OUT, the kinds of
# the files of the release of VERSION of the target NAME (deb, tarball and
# rpm; or zip, for pe and wasm), or of the release's own (source, page,
# buildinfo, bom); OUT_KIND, the name of each.
function(rank5_artifacts out version)
    set(stem "rank5-${version}")
    set(names source "${stem}.tar.gz" page "${stem}.html" buildinfo "${stem}.buildinfo" bom "${stem}.cdx.json")
    if(ARGC GREATER 2)
        foreach(column kind deb rpm)
            rank5_target_fact(${column} "${ARGV2}" ${column})
        endforeach()
        set(names deb "rank5_${version}_${deb}.deb" tarball "${stem}-${ARGV2}.tar.gz" rpm "${stem}-1.${rpm}.rpm")
        if(kind STREQUAL "pe" OR kind STREQUAL "wasm")
            set(names zip "${stem}-${ARGV2}.zip")
        endif()
    endif()
    set(kinds "")
    while(names)
        list(POP_FRONT names kind name)
        list(APPEND kinds ${kind})
        set(${out}_${kind} "${name}" PARENT_SCOPE)
    endwhile()
    set(${out} "${kinds}" PARENT_SCOPE)
endfunction()

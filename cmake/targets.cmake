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
    rank5_table_value(package tools gives "${gives}" package)
    if(NOT package)
        message(FATAL_ERROR "data/tools names no package that gives ${gives}")
    endif()
    set(${out} "${package}" PARENT_SCOPE)
endfunction()

function(rank5_find_tool var command)
    find_program(${var} "${command}")
    if(NOT ${var})
        rank5_tool_package(package "${command}")
        message(FATAL_ERROR "${command} was not found: install it (apt-get install ${package})")
    endif()
endfunction()

# The lines of data/TABLE that are not comments, each with its values
# separated by |; the first is the columns' names. Each table is read once
# in a run of CMake.
function(rank5_table_lines out table)
    get_property(result GLOBAL PROPERTY rank5_table_${table})
    if(NOT result)
        file(STRINGS "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../data/${table}" lines REGEX "^[ \t]*[^# \t]")
        foreach(line IN LISTS lines)
            string(STRIP "${line}" line)
            string(REGEX REPLACE "[ \t]+" "|" line "${line}")
            list(APPEND result "${line}")
        endforeach()
        set_property(GLOBAL PROPERTY rank5_table_${table} "${result}")
    endif()
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

# rank5_table_value(OUT TABLE KEY VALUE COLUMN): COLUMN of the row of
# data/TABLE whose KEY is VALUE, columns by their names; NOTFOUND where no
# row is.
function(rank5_table_value out table key value column)
    rank5_table_lines(lines ${table})
    list(POP_FRONT lines header)
    string(REPLACE "|" ";" columns "${header}")
    foreach(name IN ITEMS key column)
        list(FIND columns "${${name}}" at_${name})
        if(at_${name} LESS 0)
            message(FATAL_ERROR "data/${table} has no column '${${name}}'")
        endif()
    endforeach()
    list(LENGTH columns width)
    foreach(line IN LISTS lines)
        string(REPLACE "|" ";" row "${line}")
        list(GET row ${at_key} first)
        if(first STREQUAL value)
            list(LENGTH row length)
            if(NOT length EQUAL width)
                message(FATAL_ERROR "data/${table}: the line of ${value} has ${length} values "
                    "for ${width} columns")
            endif()
            list(GET row ${at_column} found)
            set(${out} "${found}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} NOTFOUND PARENT_SCOPE)
endfunction()

function(rank5_target_names out)
    rank5_table_lines(lines targets)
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
    rank5_table_value(value targets name "${name}" ${column})
    if(value STREQUAL "NOTFOUND")
        message(FATAL_ERROR "'${name}' is not a target that data/targets names")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The one place where the release's file names are made: OUT, the kinds of
# the files of the release of VERSION of the target NAME (deb, tarball and
# rpm; or zip, for pe and wasm; and carried, the complete source of the C
# library it links, where the release carries one), or of the release's own
# (source, page, buildinfo, bom); OUT_KIND, the name of each.
function(rank5_artifacts out version)
    set(stem "rank5-${version}")
    set(names source "${stem}.tar.gz" page "${stem}.html" buildinfo "${stem}.buildinfo" bom "${stem}.cdx.json")
    if(ARGC GREATER 2)
        foreach(column kind deb rpm libc)
            rank5_target_fact(${column} "${ARGV2}" ${column})
        endforeach()
        set(names deb "rank5_${version}_${deb}.deb" tarball "${stem}-${ARGV2}.tar.gz" rpm "${stem}-1.${rpm}.rpm")
        if(kind STREQUAL "pe" OR kind STREQUAL "wasm")
            set(names zip "${stem}-${ARGV2}.zip")
        endif()
        # The complete source of its C library, of the version data/targets
        # gives, where data/components carries that component's (on its
        # line for *).
        rank5_table_lines(lines components)
        list(POP_FRONT lines header)
        string(REPLACE "|" ";" columns "${header}")
        foreach(column source files carried)
            list(FIND columns ${column} at_${column})
        endforeach()
        foreach(line IN LISTS lines)
            string(REPLACE "|" ";" row "${line}")
            list(GET row ${at_source} ${at_files} ${at_carried} fields)
            list(POP_FRONT fields component files carried)
            if(NOT libc STREQUAL "-" AND files STREQUAL "*" AND NOT carried STREQUAL "-")
                list(APPEND names carried "${component}-${libc}-source.tar.gz")
            endif()
        endforeach()
    endif()
    set(kinds "")
    while(names)
        list(POP_FRONT names kind name)
        list(APPEND kinds ${kind})
        set(${out}_${kind} "${name}" PARENT_SCOPE)
    endwhile()
    set(${out} "${kinds}" PARENT_SCOPE)
endfunction()

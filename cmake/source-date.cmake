# Sets RANK5_SOURCE_DATE_EPOCH, once per configure, to the time stamped into
# the release artifacts, in seconds since 1970: SOURCE_DATE_EPOCH from the
# environment, else the time of the last commit, else (in a tree without git,
# such as a tarball) the date of the newest entry in CHANGELOG.
include_guard(GLOBAL)

function(rank5_source_date_epoch out)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
            message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a number of seconds, not '$ENV{SOURCE_DATE_EPOCH}'")
        endif()
        set(${out} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
        return()
    endif()

    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(
            COMMAND "${GIT_EXECUTABLE}" -C "${PROJECT_SOURCE_DIR}" rev-parse --show-toplevel
            OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
        # Only this project's own repository, not one that a tarball was
        # unpacked into.
        if(status EQUAL 0 AND top STREQUAL PROJECT_SOURCE_DIR)
            execute_process(
                COMMAND "${GIT_EXECUTABLE}" -C "${PROJECT_SOURCE_DIR}" log -1 --format=%ct
                OUTPUT_VARIABLE time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
            if(status EQUAL 0 AND time MATCHES "^[0-9]+$")
                set(${out} "${time}" PARENT_SCOPE)
                return()
            endif()
        endif()
    endif()

    rank5_changelog_epoch(time)
    set(${out} "${time}" PARENT_SCOPE)
endfunction()

# The date of the newest CHANGELOG entry, from its trailer line
# " -- NAME <ADDRESS>  Tue, 22 Dec 2026 12:00:00 +0000".
function(rank5_changelog_epoch out)
    file(STRINGS "${PROJECT_SOURCE_DIR}/CHANGELOG" trailer REGEX "^ -- " LIMIT_COUNT 1)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    if(NOT trailer MATCHES
            "  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([-+])([0-9][0-9])([0-9][0-9])$")
        message(FATAL_ERROR "CHANGELOG: cannot read the date of the newest entry from '${trailer}'")
    endif()
    set(d ${CMAKE_MATCH_1})
    list(FIND months ${CMAKE_MATCH_2} m)
    set(y ${CMAKE_MATCH_3})
    math(EXPR seconds "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
    math(EXPR offset "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
    # Days since 1970-01-01 of a proleptic Gregorian date, counted from a
    # year that starts in March so that the leap day comes last.
    math(EXPR m "${m} + 1")
    if(m LESS_EQUAL 2)
        math(EXPR y "${y} - 1")
        math(EXPR mp "${m} + 9")
    else()
        math(EXPR mp "${m} - 3")
    endif()
    math(EXPR era "${y} / 400")
    math(EXPR yoe "${y} - ${era} * 400")
    math(EXPR doy "(153 * ${mp} + 2) / 5 + ${d} - 1")
    math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
    math(EXPR days "${era} * 146097 + ${doe} - 719468")
    math(EXPR time "${days} * 86400 + ${seconds} - ${offset}")
    set(${out} "${time}" PARENT_SCOPE)
endfunction()

rank5_source_date_epoch(RANK5_SOURCE_DATE_EPOCH)

# The time stamped into the release artifacts, in seconds since 1970:
# SOURCE_DATE_EPOCH from the environment, else the date of the newest entry
# in CHANGELOG, as Debian stamps its packages from debian/changelog, which
# must not be later than now. Only what is packaged needs it, so a plain
# build never works it out.
#
# cmake -D SOURCE=DIR -P cmake/source-date.cmake prints it for the sources in
# DIR; included, it defines rank5_source_date_epoch(SOURCE OUT).
include_guard(GLOBAL)

function(rank5_source_date_epoch source out)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
            message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a number of seconds, not '$ENV{SOURCE_DATE_EPOCH}'")
        endif()
        set(${out} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
        return()
    endif()
    # The trailer of the newest entry: " -- NAME <ADDRESS>  Tue, 22 Dec 2026 12:00:00 +0000".
    file(STRINGS "${source}/CHANGELOG" trailer REGEX "^ -- " LIMIT_COUNT 1)
    if(NOT trailer MATCHES "^ -- [^<]*<[^>]*>  ([A-Z][a-z][a-z], [0-9][0-9]? [A-Z][a-z][a-z] [0-9]+ [0-9:]+ [-+][0-9]+)$")
        message(FATAL_ERROR "CHANGELOG: cannot read the date of the newest entry from '${trailer}'")
    endif()
    set(dated "${CMAKE_MATCH_1}")
    execute_process(COMMAND date -u -d "${dated}" +%s
        OUTPUT_VARIABLE time OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT time MATCHES "^[0-9]+$")
        message(FATAL_ERROR "CHANGELOG: GNU date cannot read '${dated}'")
    endif()
    # A release is dated when it is made: a later date would stamp every
    # artifact with a time still to come.
    string(TIMESTAMP now "%s" UTC)
    if(time GREATER now)
        message(FATAL_ERROR "CHANGELOG: the newest entry is dated ${dated}, which is "
            "still to come: date it when the release is made (or set SOURCE_DATE_EPOCH)")
    endif()
    set(${out} "${time}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    rank5_source_date_epoch("${SOURCE}" time)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${time}")
endif()

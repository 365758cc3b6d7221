# What a release is made of, read from its sources: the version, which
# project() in CMakeLists.txt gives, and the date stamped into every artifact,
# which is SOURCE_DATE_EPOCH from the environment, else the date of the newest
# CHANGELOG entry (as Debian stamps its packages from debian/changelog), never
# later than now. Only packaging and the Windows link need them, so a plain
# build never reads CHANGELOG or the clock.
#
#   cmake -D SOURCE=DIR -P cmake/release.cmake
# checks the release in DIR and prints its version and date (seconds since
# 1970); included, this defines rank5_source_date_epoch(SOURCE OUT) and
# rank5_check_release(SOURCE VERSION).
include_guard(GLOBAL)

# The date in the newest CHANGELOG entry's trailer,
# " -- NAME <ADDRESS>  Tue, 22 Dec 2026 12:00:00 +0000", in seconds since 1970.
function(rank5_changelog_date source out)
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
    set(${out} "${time}" PARENT_SCOPE)
endfunction()

function(rank5_source_date_epoch source out)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
            message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a number of seconds, not '$ENV{SOURCE_DATE_EPOCH}'")
        endif()
        set(${out} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
        return()
    endif()
    rank5_changelog_date("${source}" time)
    # A release is dated when it is made: a later date would stamp every
    # artifact with a time still to come.
    string(TIMESTAMP now "%s" UTC)
    if(time GREATER now)
        execute_process(COMMAND date -u -R -d "@${time}" OUTPUT_VARIABLE dated
            OUTPUT_STRIP_TRAILING_WHITESPACE)
        message(FATAL_ERROR "CHANGELOG: the newest entry is dated ${dated}, which is "
            "still to come: date it when the release is made (or set SOURCE_DATE_EPOCH)")
    endif()
    set(${out} "${time}" PARENT_SCOPE)
endfunction()

# What names the version or the date agrees with them: the newest CHANGELOG
# entry is VERSION's, the manual page is dated that entry's day, and the
# README names no version, which would go stale at the next release.
function(rank5_check_release source version)
    file(STRINGS "${source}/CHANGELOG" newest REGEX "^rank5 \\(" LIMIT_COUNT 1)
    string(REGEX REPLACE "^rank5 \\(([^)]*)\\).*" "\\1" newest "${newest}")
    if(NOT newest STREQUAL version)
        message(FATAL_ERROR "CHANGELOG's newest entry is for ${newest}, but project() says "
            "${version}: add an entry for it")
    endif()
    rank5_changelog_date("${source}" time)
    execute_process(COMMAND env LC_ALL=C date -u -d "@${time}" "+%B %-d, %Y"
        OUTPUT_VARIABLE day OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    file(STRINGS "${source}/man/rank5.1" page REGEX "^\\.Dd " LIMIT_COUNT 1)
    if(NOT page STREQUAL ".Dd ${day}")
        message(FATAL_ERROR "man/rank5.1 is dated '${page}', but CHANGELOG's newest entry "
            "'${day}': set its .Dd line to that")
    endif()
    file(READ "${source}/README.md" readme)
    string(REPLACE "." "\\." pattern "${version}")
    if(readme MATCHES "(^|[^0-9.])${pattern}([^0-9]|$)")
        message(FATAL_ERROR "README.md names the version ${version}: write VERSION instead")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    file(STRINGS "${SOURCE}/CMakeLists.txt" line REGEX "^    VERSION [0-9]+\\.[0-9]+\\.[0-9]+$" LIMIT_COUNT 1)
    string(STRIP "${line}" line)
    string(REPLACE "VERSION " "" version "${line}")
    if(NOT version)
        message(FATAL_ERROR "CMakeLists.txt: no 'VERSION X.Y.Z' line in project()")
    endif()
    rank5_check_release("${SOURCE}" "${version}")
    rank5_source_date_epoch("${SOURCE}" time)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${version} ${time}")
endif()

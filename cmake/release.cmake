# What a release is made of, read from its sources: the version, which
# project() in CMakeLists.txt gives; whether the tree is that version's
# release or a snapshot on the way to it, which the newest CHANGELOG entry
# says (its distribution is UNRELEASED until the release is made, as in
# Debian); and the date stamped into every artifact, that entry's, never
# later than now. Only packaging and the Windows link need them, so a plain
# build never reads CHANGELOG or the clock.
#
# A snapshot's artifacts bear the version VERSION~snapshot, which sorts
# before VERSION, so that no file of a snapshot takes a release's name.
#
#   cmake -D SOURCE=DIR [-D CLOCK=ignore] -P cmake/release.cmake
# checks the release in DIR and prints the artifacts' version, their date
# (seconds since 1970) and "release" or "snapshot" (with CLOCK=ignore, for
# the verifier, which judges the clock itself, whatever the clock says of
# the date), then the release's own files as its manifest lists them, a line
# "- KIND FILE" each (rank5_artifacts); included, this defines
#   rank5_release(SOURCE VERSION OUT_NAME OUT_EPOCH)
#       those checks, and the artifacts' version and date
#   rank5_source_date_epoch(SOURCE OUT)
#       the date for a build that is not packaged: SOURCE_DATE_EPOCH where
#       the environment sets it, else the newest entry's
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)

# The newest CHANGELOG entry: its version, its distribution and its date,
# from its trailer " -- NAME <ADDRESS>  Tue, 22 Dec 2026 12:00:00 +0000", in
# seconds since 1970.
function(rank5_newest_entry source out_version out_distribution out_time)
    file(STRINGS "${source}/CHANGELOG" header REGEX "^rank5 \\(" LIMIT_COUNT 1)
    # file(STRINGS) writes the ; as \;.
    if(NOT header MATCHES "^rank5 \\(([^)]+)\\) ([A-Za-z-]+)\\\\?; urgency=[a-z]+$")
        message(FATAL_ERROR "CHANGELOG: cannot read the newest entry's header '${header}'")
    endif()
    set(${out_version} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    set(${out_distribution} "${CMAKE_MATCH_2}" PARENT_SCOPE)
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
    set(${out_time} "${time}" PARENT_SCOPE)
endfunction()

function(rank5_source_date_epoch source out)
    if("$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
        set(${out} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
        return()
    endif()
    rank5_newest_entry("${source}" version distribution time)
    set(${out} "${time}" PARENT_SCOPE)
endfunction()

# What names the version or the date agrees with them: the newest CHANGELOG
# entry is VERSION's, dated no later than now, the manual page is dated that
# entry's day, and the README names no version, which would go stale at the
# next release. An artifact is dated with the entry alone: a
# SOURCE_DATE_EPOCH that says otherwise is refused, not followed.
function(rank5_release source version out_name out_epoch)
    rank5_newest_entry("${source}" newest distribution time)
    if(NOT newest STREQUAL version)
        message(FATAL_ERROR "CHANGELOG's newest entry is for ${newest}, but project() says "
            "${version}: add an entry for it")
    endif()
    if(distribution STREQUAL "UNRELEASED")
        set(name "${version}~snapshot")
    elseif(distribution STREQUAL "unstable")
        set(name "${version}")
    else()
        message(FATAL_ERROR "CHANGELOG: the newest entry's distribution is ${distribution}, "
            "which is neither unstable (a release) nor UNRELEASED (a snapshot)")
    endif()
    # A release is dated when it is made: a later date would stamp every
    # artifact with a time still to come.
    # The clock itself: string(TIMESTAMP) would give SOURCE_DATE_EPOCH.
    execute_process(COMMAND date -u +%s OUTPUT_VARIABLE now OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    if(time GREATER now AND NOT CLOCK STREQUAL "ignore")
        execute_process(COMMAND date -u -R -d "@${time}" OUTPUT_VARIABLE dated
            OUTPUT_STRIP_TRAILING_WHITESPACE)
        message(FATAL_ERROR "CHANGELOG: the newest entry is dated ${dated}, which is "
            "still to come: date it when the release is made")
    endif()
    if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL time)
        execute_process(COMMAND date -u -R -d "@${time}" OUTPUT_VARIABLE dated
            OUTPUT_STRIP_TRAILING_WHITESPACE)
        message(FATAL_ERROR "SOURCE_DATE_EPOCH is '$ENV{SOURCE_DATE_EPOCH}', but rank5 ${name} is "
            "dated ${time} (${dated}) by its CHANGELOG entry: unset SOURCE_DATE_EPOCH, or set it to that")
    endif()
    execute_process(COMMAND env LC_ALL=C date -u -d "@${time}" "+%B %-d, %Y"
        OUTPUT_VARIABLE day OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    file(STRINGS "${source}/src/rank5.1" page REGEX "^\\.Dd " LIMIT_COUNT 1)
    if(NOT page STREQUAL ".Dd ${day}")
        message(FATAL_ERROR "src/rank5.1 is dated '${page}', but CHANGELOG's newest entry "
            "'${day}': set its .Dd line to that")
    endif()
    file(READ "${source}/README.md" readme)
    string(REPLACE "." "\\." pattern "${version}")
    if(readme MATCHES "(^|[^0-9.])${pattern}([^0-9]|$)")
        message(FATAL_ERROR "README.md names the version ${version}: write VERSION instead")
    endif()
    set(${out_name} "${name}" PARENT_SCOPE)
    set(${out_epoch} "${time}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    # The version that project() gives, however its arguments are laid out.
    file(READ "${SOURCE}/CMakeLists.txt" lists)
    if(NOT lists MATCHES "(^|\n)[ \t]*project\\([^)]*[ \t\n]VERSION[ \t\n]+([0-9]+\\.[0-9]+\\.[0-9]+)[ \t\n)]")
        message(FATAL_ERROR "CMakeLists.txt: project() gives no VERSION X.Y.Z")
    endif()
    set(version "${CMAKE_MATCH_2}")
    rank5_release("${SOURCE}" "${version}" name time)
    set(state release)
    if(name MATCHES "~snapshot$")
        set(state snapshot)
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${name} ${time} ${state}")
    rank5_artifacts(own "${name}")
    foreach(kind IN LISTS own)
        execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "- ${kind} ${own_${kind}}")
    endforeach()
endif()

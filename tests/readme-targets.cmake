# cmake -P tests/readme-targets.cmake: README's table of the
# machines that a release has a program for, against data/targets: a row for
# each target, in the order of data/targets, whose "needs" follows from the
# target's kind, kernel and glibc, and whose files are named as
# rank5_artifacts names them, with VERSION for the version. Fails, naming
# README.md and the row, where they disagree.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/targets.cmake)

file(READ "${CMAKE_CURRENT_LIST_DIR}/../README.md" readme)
set(header "| machine | needs | Debian, Ubuntu | Fedora, RHEL, openSUSE | any Linux |")
string(FIND "${readme}" "\n${header}\n|---|---|---|---|---|\n" at)
if(at LESS 0)
    message(FATAL_ERROR "README.md has no table headed '${header}'")
endif()
string(SUBSTRING "${readme}" ${at} -1 table)
# The rows: the lines that start with | after the header and the rule.
string(REGEX MATCH "^\n[^\n]*\n[^\n]*\n(\\|[^\n]*\n)*" table "${table}")
string(REGEX REPLACE "^\n[^\n]*\n[^\n]*\n" "" table "${table}")
string(REGEX REPLACE "\n$" "" table "${table}")
string(REPLACE "\n" ";" rows "${table}")

rank5_target_names(names)
list(LENGTH rows count)
list(LENGTH names targets)
if(NOT count EQUAL targets)
    message(FATAL_ERROR "README.md: its table of machines has ${count} rows, but data/targets has "
        "${targets} targets: a row for each, in its order")
endif()
foreach(name IN LISTS names)
    list(POP_FRONT rows row)
    foreach(column kind kernel glibc)
        rank5_target_fact(${column} "${name}" ${column})
    endforeach()
    string(REGEX REPLACE "\\.0$" "" kernel "${kernel}")
    if(kind MATCHES "^static")
        set(needs "static, Linux ${kernel}")
    elseif(kind STREQUAL "dynamic")
        set(needs "loads glibc ${glibc}")
    elseif(kind STREQUAL "pe")
        set(needs "Windows")
    else()
        set(needs "a WASI runtime")
    endif()
    rank5_artifacts(file VERSION "${name}")
    if("zip" IN_LIST file)
        set(cells "${needs} | | | `${file_zip}` |")
    else()
        set(cells "${needs} | `${file_deb}` | `${file_rpm}` | `${file_tarball}` |")
    endif()
    if(NOT row MATCHES "^\\| [^|]*[^ |] \\| (.*)$" OR NOT CMAKE_MATCH_1 STREQUAL cells)
        message(FATAL_ERROR "README.md: the row of ${name} in its table of machines is\n  ${row}\n"
            "but data/targets gives it\n  | MACHINE | ${cells}")
    endif()
endforeach()

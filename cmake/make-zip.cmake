# Makes a ZIP from the tree CPack has staged; CPack runs it as
# CPACK_EXTERNAL_PACKAGE_SCRIPT (see cmake/packaging.cmake). The ZIP holds one
# folder of its name with the staged programs (CPACK_RANK5_ZIP_PROGRAMS, paths
# in the staged tree; the first is stripped), the README, the licence, the
# notices of what is linked into the program, and the manual page. For Windows
# those are as a Windows user reads them: CR LF line ends, a .txt name, of the
# README only what concerns running rank5 there, and the manual page as text.
# Modes and times are set, not inherited, so that the same sources and
# toolchain give the same bytes.

set(windows OFF)
if(CPACK_RANK5_KIND STREQUAL "pe")
    set(windows ON)
endif()
# strip stamps a PE header with the source date, and every file is dated
# with it; a ZIP stores local time, so the time zone is fixed too.
include(${CMAKE_CURRENT_LIST_DIR}/package-tree.cmake)
set(ENV{TZ} UTC0)
set(work "${CPACK_TOPLEVEL_DIRECTORY}/zip")

set(folder "${work}/${name}")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${folder}")

set(files "")
set(programs "")
foreach(staged IN LISTS CPACK_RANK5_ZIP_PROGRAMS)
    get_filename_component(file "${staged}" NAME)
    file(COPY_FILE "${CPACK_TEMPORARY_DIRECTORY}/${staged}" "${folder}/${file}")
    list(APPEND files "${name}/${file}")
    list(APPEND programs "${folder}/${file}")
endforeach()
list(GET programs 0 program)
execute_process(COMMAND "${CPACK_RANK5_STRIP}" "${program}" COMMAND_ERROR_IS_FATAL ANY)

rank5_notices("${program}")
file(READ "${notices_dir}/NOTICES" notices)
file(READ "${source}/LICENSE" licence)
if(windows)
    # Of the README, what a Windows user needs (release/components.mjs).
    file(READ "${notices_dir}/README" readme)
    # And the manual page, as text: mandoc's, without the overstrikes that
    # make bold and underline on a terminal.
    rank5_find_tool(RANK5_MANDOC mandoc)
    execute_process(COMMAND "${RANK5_MANDOC}" -T ascii "${source}/src/rank5.1"
        OUTPUT_VARIABLE manual COMMAND_ERROR_IS_FATAL ANY)
    string(ASCII 8 backspace)
    string(REGEX REPLACE "[^\n]${backspace}" "" manual "${manual}")
    foreach(text readme licence notices manual)
        string(REPLACE "\r\n" "\n" ${text} "${${text}}")
        string(REPLACE "\n" "\r\n" ${text} "${${text}}")
    endforeach()
    set(texts README.txt LICENSE.txt NOTICES.txt MANUAL.txt)
else()
    file(READ "${source}/README.md" readme)
    file(READ "${source}/src/rank5.1" manual)
    set(texts README.md LICENSE NOTICES rank5.1)
endif()
foreach(text readme licence notices manual)
    list(POP_FRONT texts to)
    file(WRITE "${folder}/${to}" "${${text}}")
    list(APPEND files "${name}/${to}")
endforeach()
list(SORT files)

rank5_set_modes("${folder}" ${programs})
rank5_set_times("${folder}")
# Info-ZIP's zip, without the extra fields (-X) that would record the
# builder's user and group, and without entries for folders (-D); a ZIP
# stores local time, which TZ fixes at UTC.
rank5_find_tool(RANK5_ZIP zip)
set(zip "${CPACK_TOPLEVEL_DIRECTORY}/${artifact_zip}")
file(REMOVE "${zip}")
execute_process(
    COMMAND "${RANK5_ZIP}" -X -D -9 -q "${zip}" -- ${files}
    WORKING_DIRECTORY "${work}"
    COMMAND_ERROR_IS_FATAL ANY)
rank5_made(zip)

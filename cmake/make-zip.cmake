# Makes a ZIP from the tree CPack has staged; CPack runs it as
# CPACK_EXTERNAL_PACKAGE_SCRIPT (see cmake/packaging.cmake). The ZIP, named
# CPACK_RANK5_ZIP_NAME, holds one folder of that name with the staged
# programs (CPACK_RANK5_ZIP_PROGRAMS, paths in the staged tree; the first is
# stripped) and the README and the licence. For Windows
# (CPACK_RANK5_ZIP_WINDOWS) those two are as a Windows user reads them: CR LF
# line ends and a .txt name. Modes and times are set, not inherited, so that
# the same sources and toolchain give the same bytes.

set(name "${CPACK_RANK5_ZIP_NAME}")
# strip stamps a PE header, and cmake -E tar each file, with the source
# date; a ZIP stores local time, so the time zone is fixed too.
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

if(CPACK_RANK5_ZIP_WINDOWS)
    set(texts README.md=README.txt LICENSE=LICENSE.txt)
else()
    set(texts README.md=README.md LICENSE=LICENSE)
endif()
foreach(pair IN LISTS texts)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    file(READ "${CPACK_RANK5_SOURCE_DIR}/${from}" text)
    if(CPACK_RANK5_ZIP_WINDOWS)
        string(REPLACE "\r\n" "\n" text "${text}")
        string(REPLACE "\n" "\r\n" text "${text}")
    endif()
    file(WRITE "${folder}/${to}" "${text}")
    list(APPEND files "${name}/${to}")
endforeach()
list(SORT files)

rank5_set_modes("${folder}" ${programs})
# With SOURCE_DATE_EPOCH in its environment, cmake -E tar stamps each file's
# modification, access and change times with it.
set(zip "${CPACK_TOPLEVEL_DIRECTORY}/${name}.zip")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E tar cf "${zip}" --format=zip -- ${files}
    WORKING_DIRECTORY "${work}"
    COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_EXTERNAL_BUILT_PACKAGES "${zip}")

# Makes rank5-VERSION-win64.zip (or -win32) from the tree CPack has staged;
# CPack runs it as CPACK_EXTERNAL_PACKAGE_SCRIPT (see cmake/packaging.cmake).
# The ZIP holds one folder with rank5.exe, stripped, and the README and the
# licence as a Windows user reads them: CR LF line ends and a .txt name.
# Modes and times are set, not inherited, so that the same sources and
# toolchain give the same bytes.

set(name "${CPACK_RANK5_ZIP_NAME}")
# strip stamps the PE header, and cmake -E tar each file, with the source
# date; a ZIP stores local time, so the time zone is fixed too.
include(${CMAKE_CURRENT_LIST_DIR}/package-tree.cmake)
set(ENV{TZ} UTC0)
set(work "${CPACK_TOPLEVEL_DIRECTORY}/zip")
set(folder "${work}/${name}")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${folder}")

file(COPY_FILE "${CPACK_TEMPORARY_DIRECTORY}/bin/rank5.exe" "${folder}/rank5.exe")
execute_process(COMMAND "${CPACK_RANK5_STRIP}" "${folder}/rank5.exe" COMMAND_ERROR_IS_FATAL ANY)

foreach(pair IN ITEMS README.md=README.txt LICENSE=LICENSE.txt)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    file(READ "${CPACK_RANK5_SOURCE_DIR}/${from}" text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE "${folder}/${to}" "${text}")
endforeach()

set(files ${name}/LICENSE.txt ${name}/README.txt ${name}/rank5.exe)
rank5_set_modes("${folder}" "${folder}/rank5.exe")
# With SOURCE_DATE_EPOCH in its environment, cmake -E tar stamps each file's
# modification, access and change times with it.
set(zip "${CPACK_TOPLEVEL_DIRECTORY}/${name}.zip")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E tar cf "${zip}" --format=zip -- ${files}
    WORKING_DIRECTORY "${work}"
    COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_EXTERNAL_BUILT_PACKAGES "${zip}")

# What Windows shows of rank5.exe: a version resource, compiled with the
# toolchain's windres, with the version from project() and the copyright from
# LICENSE. And the time stamp in its PE header, which the linker takes from
# SOURCE_DATE_EPOCH, so that the same sources give the same bytes. A release
# target's program is dated, and its version named, as its release is
# (cmake/release.cmake: VERSION~snapshot between releases); any other build
# takes SOURCE_DATE_EPOCH from the environment where it is set.

enable_language(RC)
include(${CMAKE_CURRENT_LIST_DIR}/release.cmake)
if(RANK5_TARGET)
    rank5_release("${PROJECT_SOURCE_DIR}" "${PROJECT_VERSION}" version_name epoch)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        "${PROJECT_SOURCE_DIR}/CHANGELOG" "${PROJECT_SOURCE_DIR}/src/rank5.1")
else()
    rank5_source_date_epoch("${PROJECT_SOURCE_DIR}" epoch)
    set(version_name "${PROJECT_VERSION}")
endif()

file(STRINGS "${PROJECT_SOURCE_DIR}/LICENSE" copyright REGEX "^Copyright " LIMIT_COUNT 1)
string(REPLACE "\"" "\"\"" copyright "${copyright}")
set(resource "${CMAKE_CURRENT_BINARY_DIR}/rank5.rc")
file(CONFIGURE OUTPUT "${resource}" CONTENT [[
#include <winver.h>

VS_VERSION_INFO VERSIONINFO
FILEVERSION @PROJECT_VERSION_MAJOR@,@PROJECT_VERSION_MINOR@,@PROJECT_VERSION_PATCH@,0
PRODUCTVERSION @PROJECT_VERSION_MAJOR@,@PROJECT_VERSION_MINOR@,@PROJECT_VERSION_PATCH@,0
FILEFLAGSMASK VS_FFI_FILEFLAGSMASK
FILEFLAGS 0
FILEOS VOS_NT_WINDOWS32
FILETYPE VFT_APP
FILESUBTYPE VFT2_UNKNOWN
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        BLOCK "040904B0"
        BEGIN
            VALUE "FileDescription", "rank5: @PROJECT_DESCRIPTION@"
            VALUE "FileVersion", "@version_name@"
            VALUE "InternalName", "rank5"
            VALUE "LegalCopyright", "@copyright@"
            VALUE "OriginalFilename", "rank5.exe"
            VALUE "ProductName", "rank5"
            VALUE "ProductVersion", "@version_name@"
        END
    END
    BLOCK "VarFileInfo"
    BEGIN
        VALUE "Translation", 0x409, 1200
    END
END
]] @ONLY)
target_sources(rank5 PRIVATE "${resource}")

set_target_properties(rank5 PROPERTIES
    CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;SOURCE_DATE_EPOCH=${epoch}")

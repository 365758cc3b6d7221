# What Windows shows of rank5.exe: a version resource, compiled with the
# toolchain's windres, with the version from project() and the copyright from
# LICENSE. And the time stamp in its PE header, which the linker takes from
# SOURCE_DATE_EPOCH, so that the same sources give the same bytes.

enable_language(RC)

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
            VALUE "FileVersion", "@PROJECT_VERSION@"
            VALUE "InternalName", "rank5"
            VALUE "LegalCopyright", "@copyright@"
            VALUE "OriginalFilename", "rank5.exe"
            VALUE "ProductName", "rank5"
            VALUE "ProductVersion", "@PROJECT_VERSION@"
        END
    END
    BLOCK "VarFileInfo"
    BEGIN
        VALUE "Translation", 0x409, 1200
    END
END
]] @ONLY)
target_sources(rank5 PRIVATE "${resource}")

include(${CMAKE_CURRENT_LIST_DIR}/release.cmake)
rank5_source_date_epoch("${PROJECT_SOURCE_DIR}" epoch)
set_target_properties(rank5 PROPERTIES
    CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;SOURCE_DATE_EPOCH=${epoch}")

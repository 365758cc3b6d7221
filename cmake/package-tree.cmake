# What the packaging scripts run by cpack share (make-linux.cmake with
# make-deb.cmake and make-rpm.cmake, and make-zip.cmake). The tools they run
# (strip, dpkg-deb, rpmbuild, cmake -E tar) stamp what they write with
# SOURCE_DATE_EPOCH, so it is the source date in their environment.
include(${CMAKE_CURRENT_LIST_DIR}/source-date.cmake)
rank5_source_date_epoch("${CPACK_RANK5_SOURCE_DIR}" epoch)
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
set(version "${CPACK_PACKAGE_VERSION}")

# rank5_set_modes(TREE [PROGRAM...]): the modes of a tree as packaged,
# whatever the umask: directories 0755, files 0644, each PROGRAM 0755.
function(rank5_set_modes tree)
    file(CHMOD_RECURSE "${tree}"
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
            WORLD_READ WORLD_EXECUTE)
    foreach(program IN LISTS ARGN)
        file(CHMOD "${program}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
            GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endforeach()
endfunction()

# rank5_set_times(TREE): every file and folder in TREE, and TREE itself,
# dated the source date.
function(rank5_set_times tree)
    execute_process(COMMAND find "${tree}" -exec touch -h -d "@${epoch}" {} +
        COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# gzip_into(FROM TO): FROM compressed into TO, with no name or time stored.
function(gzip_into from to)
    execute_process(COMMAND gzip -9nc "${from}" OUTPUT_FILE "${to}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()

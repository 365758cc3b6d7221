# What cmake/make-deb.cmake and cmake/make-zip.cmake share, run by cpack.
# The tools they run (strip, dpkg-deb, cmake -E tar) stamp what they write
# with SOURCE_DATE_EPOCH, so it is the source date in their environment.
include(${CMAKE_CURRENT_LIST_DIR}/source-date.cmake)
rank5_source_date_epoch("${CPACK_RANK5_SOURCE_DIR}" epoch)
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")

# rank5_set_modes(TREE PROGRAM): the modes of a tree as packaged, whatever
# the umask: directories 0755, files 0644, PROGRAM 0755.
function(rank5_set_modes tree program)
    file(CHMOD_RECURSE "${tree}"
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
            WORLD_READ WORLD_EXECUTE)
    file(CHMOD "${program}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
        GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()

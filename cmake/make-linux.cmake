# Makes the Linux release artifacts from the tree CPack has staged (usr/bin/
# rank5 and its manual page); CPack runs it as CPACK_EXTERNAL_PACKAGE_SCRIPT
# (see cmake/packaging.cmake): the archive, a folder of its name with the
# program, its page, README.md, LICENSE and NOTICES, for any Linux of that
# machine; the .deb (cmake/make-deb.cmake); and the RPM (cmake/make-rpm.cmake).
# Everything is made so that it depends only on the sources and the
# toolchain: modes are set, not inherited from the umask; every time stamp is
# the source date; gzip and tar store no name, owner or time of this build.

include(${CMAKE_CURRENT_LIST_DIR}/package-tree.cmake)
set(staged "${CPACK_TEMPORARY_DIRECTORY}")
set(arch "${CPACK_RANK5_ARCHITECTURE}")
if(NOT EXISTS "${staged}/usr/bin/rank5")
    message(FATAL_ERROR "make-linux: nothing staged at ${staged}/usr/bin/rank5")
endif()
rank5_find_tool(RANK5_RPMBUILD rpmbuild)

# The program, stripped of symbols and of the compilers' notes, with the
# target's own strip (RPM's would use this machine's).
execute_process(
    COMMAND "${CPACK_RANK5_STRIP}" --remove-section=.comment --remove-section=.note
        "${staged}/usr/bin/rank5"
    COMMAND_ERROR_IS_FATAL ANY)
rank5_notices("${staged}/usr/bin/rank5")
set(notices "${notices_dir}/NOTICES")

# The archive: the program and what goes with it, in one folder.
set(work "${CPACK_TOPLEVEL_DIRECTORY}/tar")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}/${name}")
file(COPY "${staged}/usr/bin/rank5" "${staged}/usr/share/man/man1/rank5.1"
    "${source}/README.md" "${source}/LICENSE" "${notices}" DESTINATION "${work}/${name}")
rank5_set_modes("${work}" "${work}/${name}/rank5")
rank5_set_times("${work}")
rank5_tar("${CPACK_TOPLEVEL_DIRECTORY}/${artifact_tarball}" "${work}" "${epoch}" MEMBERS "${name}")
rank5_made(tarball)

include(${CMAKE_CURRENT_LIST_DIR}/make-deb.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/make-rpm.cmake)

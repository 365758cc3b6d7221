# Makes the Linux release artifacts from the tree CPack has staged (usr/bin/
# rank5 and its manual page); CPack runs it as CPACK_EXTERNAL_PACKAGE_SCRIPT
# (see cmake/packaging.cmake):
#  - rank5-VERSION-linux-ARCH.tar.gz: a folder of that name with the program,
#    its page, README.md, LICENSE and NOTICES, for any Linux of that machine;
#  - rank5_VERSION_ARCH.deb (cmake/make-deb.cmake);
#  - rank5-VERSION-1.RPMARCH.rpm (cmake/make-rpm.cmake).
# ARCH and RPMARCH are the architecture's names in data/targets. Everything is
# made so that it depends only on the sources and the toolchain: modes are
# set, not inherited from the umask; every time stamp is the source date;
# gzip and tar store no name, owner or time of this build.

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
set(CPACK_EXTERNAL_BUILT_PACKAGES "")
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
set(tarball "${CPACK_TOPLEVEL_DIRECTORY}/${name}.tar.gz")
rank5_tar("${tarball}" "${work}" "${epoch}" MEMBERS "${name}")
list(APPEND CPACK_EXTERNAL_BUILT_PACKAGES "${tarball}")

include(${CMAKE_CURRENT_LIST_DIR}/make-deb.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/make-rpm.cmake)

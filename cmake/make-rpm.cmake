# Makes the RPM from a copy of the staged tree, for make-linux.cmake: the spec
# file of cmake/templates, and rpmbuild (Debian's package rpm) packing the
# tree as it is, for the RPM architecture of the target (rpmbuild --target
# builds for any; BuildArch would insist on this machine's). rpm's own steps
# after %install are off: they would strip with this machine's strip and
# compress with a script that fails under dash; the program is stripped
# already, and the page is compressed here. The build time is the source date
# and the build host is fixed, so that the same tree gives the same bytes.

set(rpm_arch "${CPACK_RANK5_RPM_ARCHITECTURE}")
set(work "${CPACK_TOPLEVEL_DIRECTORY}/rpm")
set(root "${work}/root")
file(REMOVE_RECURSE "${work}")
file(COPY "${staged}/" DESTINATION "${root}")
gzip_into("${root}/usr/share/man/man1/rank5.1" "${root}/usr/share/man/man1/rank5.1.gz")
file(REMOVE "${root}/usr/share/man/man1/rank5.1")
file(COPY "${source}/README.md" "${source}/CHANGELOG" DESTINATION "${root}/usr/share/doc/rank5")
file(COPY "${source}/LICENSE" "${notices}" DESTINATION "${root}/usr/share/licenses/rank5")
rank5_set_modes("${root}" "${root}/usr/bin/rank5")
# rpm only lowers later times to the source date, which may itself be later
# than this build.
rank5_set_times("${root}")

# The changelog, from CHANGELOG's entries (release/components.mjs).
file(READ "${notices_dir}/changelog" changelog)

# A static program needs nothing, though rpm would have it need the dynamic
# loader's hash support; a dynamic one needs what rpm finds it needs of glibc.
set(requires "AutoReq: no")
if(CPACK_RANK5_KIND STREQUAL "dynamic")
    set(requires "")
endif()
string(REPLACE "%" "%%" description "${CPACK_RANK5_DESCRIPTION}")
configure_file("${templates}/rank5.spec.in" "${work}/rank5.spec" @ONLY)

execute_process(
    COMMAND "${RANK5_RPMBUILD}" -bb --quiet --target "${rpm_arch}-linux"
        --define "_topdir ${work}"
        --define "_rpmdir ${work}"
        --define "_build_name_fmt rank5.rpm"
        --define "_buildhost reproducible"
        --define "use_source_date_epoch_as_buildtime 1"
        --define "clamp_mtime_to_source_date_epoch 1"
        "${work}/rank5.spec"
    COMMAND_ERROR_IS_FATAL ANY)
file(COPY_FILE "${work}/rank5.rpm" "${CPACK_TOPLEVEL_DIRECTORY}/${artifact_rpm}")
rank5_made(rpm)

# Makes the .deb from a copy of the staged tree, for make-linux.cmake: the
# program, its page, the README and the changelog compressed as Debian Policy
# asks, its copyright with the notices of what is linked into the program,
# lintian's overrides, the control file (cmake/templates), whose Built-Using
# names the sources of what is linked, and the sums of the files installed.

set(root "${CPACK_TOPLEVEL_DIRECTORY}/deb")
file(REMOVE_RECURSE "${root}")
file(COPY "${staged}/" DESTINATION "${root}")
set(program "${root}/usr/bin/rank5")
set(doc "${root}/usr/share/doc/rank5")

# The manual page, the changelog and the README, compressed as Debian Policy
# asks.
set(page "${root}/usr/share/man/man1/rank5.1")
gzip_into("${page}" "${page}.gz")
file(REMOVE "${page}")
file(MAKE_DIRECTORY "${doc}")
gzip_into("${source}/CHANGELOG" "${doc}/changelog.gz")
gzip_into("${source}/README.md" "${doc}/README.md.gz")

# The copyright file, in Debian's machine-readable format: rank5's licence,
# and the notices of every component linked into the program, which point to
# /usr/share/common-licenses for the licence texts kept there, as Debian
# Policy asks.
file(COPY_FILE "${notices_dir}/copyright" "${doc}/copyright")

# What lintian would take for a fault, said to be so on purpose, with why.
set(override "")
if(EXISTS "${templates}/lintian-${CPACK_RANK5_KIND}")
    file(READ "${templates}/lintian-${CPACK_RANK5_KIND}" override)
endif()
if(CPACK_RANK5_KIND MATCHES "^static")
    file(READ "${templates}/lintian-linked-statically" statically)
    string(PREPEND override "${statically}")
endif()
configure_file("${templates}/lintian-overrides.in" "${root}/usr/share/lintian/overrides/rank5" @ONLY)

# Installed-Size counts each file in KiB, rounded up, and each directory as one.
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${root}/*")
set(size 0)
foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${entry}")
        math(EXPR size "${size} + 1")
    else()
        file(SIZE "${entry}" bytes)
        math(EXPR size "${size} + (${bytes} + 1023) / 1024")
    endif()
endforeach()

string(REPLACE "\n" "\n " description "${CPACK_RANK5_DESCRIPTION}")
set(depends "")
if(CPACK_RANK5_KIND STREQUAL "dynamic")
    set(depends "Depends: libc6 (>= ${glibc})\n")
endif()
configure_file("${templates}/control.in" "${root}/DEBIAN/control" @ONLY)

# The sum of every file installed, as dpkg --verify and debsums read them:
# "MD5  PATH", in the order of the paths' bytes, whatever the locale.
file(GLOB_RECURSE files RELATIVE "${root}" "${root}/*")
list(FILTER files EXCLUDE REGEX "^DEBIAN/")
list(SORT files)
set(sums "")
foreach(file IN LISTS files)
    file(MD5 "${root}/${file}" sum)
    string(APPEND sums "${sum}  ${file}\n")
endforeach()
file(WRITE "${root}/DEBIAN/md5sums" "${sums}")

# Modes and times of the tree as packaged, whatever the umask and the clock.
rank5_set_modes("${root}" "${program}")
rank5_set_times("${root}")

execute_process(
    COMMAND dpkg-deb --root-owner-group -Zxz --build "${root}" "${CPACK_TOPLEVEL_DIRECTORY}/${artifact_deb}"
    COMMAND_ERROR_IS_FATAL ANY)
rank5_made(deb)

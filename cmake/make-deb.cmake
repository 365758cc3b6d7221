# Makes rank5_VERSION_ARCH.deb from a copy of the staged tree, for
# make-linux.cmake: the program, its page, the README and the changelog
# compressed as Debian Policy asks, its copyright with the notices of what
# is linked into the program, a lintian override for the static program, and
# the control file, whose Built-Using names the sources of what is linked.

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
rank5_write_copyright("${components}" "${doc}/copyright")

file(MAKE_DIRECTORY "${root}/usr/share/lintian/overrides")
if(CPACK_RANK5_KIND STREQUAL "dynamic")
    set(override "")
elseif(CPACK_RANK5_KIND STREQUAL "static-pie")
    set(override
        "# It is also position-independent (static-pie), so that it loads at a\n"
        "# random address. Such a program is an ELF file of type DYN that needs no\n"
        "# shared library, which lintian takes for a library that does not name\n"
        "# the libraries it needs.\n"
        "rank5: shared-library-lacks-prerequisites [usr/bin/rank5]\n")
else()
    set(override "rank5: statically-linked-binary [usr/bin/rank5]\n")
endif()
file(WRITE "${root}/usr/share/lintian/overrides/rank5"
    "# rank5 is linked statically on purpose: it runs once per five values, so\n"
    "# start-up is nearly its whole cost, and a static program need not load\n"
    "# and bind libraries first. Built-Using names the sources of the C and C++\n"
    "# runtimes linked into it.\n"
    ${override}
    "# The copyright file quotes the copyright files of the Debian packages\n"
    "# whose code is linked into the program as they are, and GCC's refers to\n"
    "# the versionless GPL.\n"
    "rank5: copyright-refers-to-symlink-license usr/share/common-licenses/GPL\n")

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
string(JSON built_using GET "${components}" built-using)
set(depends "")
if(CPACK_RANK5_KIND STREQUAL "dynamic")
    set(depends "Depends: libc6 (>= ${glibc})\n")
endif()
file(MAKE_DIRECTORY "${root}/DEBIAN")
file(WRITE "${root}/DEBIAN/control"
    "Package: rank5\n"
    "Version: ${version}\n"
    "Architecture: ${arch}\n"
    "Maintainer: ${CPACK_RANK5_MAINTAINER}\n"
    "Installed-Size: ${size}\n"
    ${depends}
    "Built-Using: ${built_using}\n"
    "Section: utils\n"
    "Priority: optional\n"
    "Description: ${CPACK_RANK5_SUMMARY}\n"
    " ${description}\n")

# Modes and times of the tree as packaged, whatever the umask and the clock.
rank5_set_modes("${root}" "${program}")
rank5_set_times("${root}")

set(deb "${CPACK_TOPLEVEL_DIRECTORY}/rank5_${version}_${arch}.deb")
execute_process(
    COMMAND dpkg-deb --root-owner-group -Zxz --build "${root}" "${deb}"
    COMMAND_ERROR_IS_FATAL ANY)
list(APPEND CPACK_EXTERNAL_BUILT_PACKAGES "${deb}")

# Makes rank5_VERSION_ARCH.deb from a copy of the staged tree, for
# make-linux.cmake: the program, its page, the README and the changelog
# compressed as Debian Policy asks, its copyright from LICENSE, a lintian
# override for the static program, and the control file.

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

# The copyright file, in Debian's machine-readable format, from LICENSE.
file(READ "${source}/LICENSE" licence)
if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.*)$")
    message(FATAL_ERROR "make-deb: LICENSE has no 'Copyright (c) ...' line followed by the terms")
endif()
set(holders "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" terms)
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")
file(WRITE "${doc}/copyright"
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: rank5\n"
    "\n"
    "Files: *\n"
    "Copyright: ${holders}\n"
    "License: Expat\n"
    "Comment: The MIT licence, in the form Debian calls Expat.\n"
    "\n"
    "License: Expat\n"
    " ${terms}\n")

# rank5_built_using(MAP OUT): the source packages, at the versions installed
# here, of the libraries and start files that the link put into the program,
# as the linker's map lists them (its LOAD lines).
function(rank5_built_using map out)
    file(STRINGS "${map}" loads REGEX "^LOAD /")
    set(paths "")
    foreach(line IN LISTS loads)
        string(REGEX REPLACE "^LOAD " "" file "${line}")
        file(REAL_PATH "${file}" path)
        # The program's own objects are in the build folder.
        string(FIND "${path}" "${CPACK_RANK5_BINARY_DIR}/" at)
        if(NOT at EQUAL 0)
            list(APPEND paths "${path}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES paths)
    execute_process(COMMAND dpkg-query -S ${paths}
        OUTPUT_VARIABLE owners ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(WARNING "make-deb: Built-Using leaves out what no Debian package holds:\n${errors}")
    endif()
    string(REGEX MATCHALL "[^\n]+" owners "${owners}")
    set(packages "")
    foreach(line IN LISTS owners)
        if(line MATCHES "^([^:, ]+)")
            list(APPEND packages "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES packages)
    execute_process(
        COMMAND dpkg-query -W "-f=\${source:Package} (= \${source:Version})\n" ${packages}
        OUTPUT_VARIABLE sources COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "[^\n]+" sources "${sources}")
    list(REMOVE_DUPLICATES sources)
    list(SORT sources)
    list(JOIN sources ", " joined)
    set(${out} "${joined}" PARENT_SCOPE)
endfunction()

set(fields "")
file(MAKE_DIRECTORY "${root}/usr/share/lintian/overrides")
if(CPACK_RANK5_STATIC_PIE)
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
    ${override})
rank5_built_using("${CPACK_RANK5_LINK_MAP}" built_using)
if(built_using)
    string(APPEND fields "Built-Using: ${built_using}\n")
endif()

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
file(MAKE_DIRECTORY "${root}/DEBIAN")
file(WRITE "${root}/DEBIAN/control"
    "Package: rank5\n"
    "Version: ${version}\n"
    "Architecture: ${arch}\n"
    "Maintainer: ${CPACK_RANK5_MAINTAINER}\n"
    "Installed-Size: ${size}\n"
    "${fields}"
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

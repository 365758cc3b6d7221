# What the release link put into the program, read from the map it wrote
# (CPACK_RANK5_LINK_MAP), for the packaging scripts: the files that gave the
# program code or data, the Debian packages that hold them, and the
# components those come from. A component is the Debian source package its
# code was built from: a package's own source, or where that source only
# rebuilds another's (as Debian's cross libraries rebuild glibc and GCC), the
# source in its Built-Using whose version its own version begins with. Each
# component's licence is in dist/components.
#
# rank5_components() sets, for the scripts:
#   components            the components, as SOURCE@VERSION
#   component_<C>_...     for each: _source, _version, _licence, _files (the
#                         files linked, by name), _packages ("PACKAGE VERSION"),
#                         _builders (their own sources, where not C's),
#                         _copyrights (their Debian copyright files)
#   built_using           the Built-Using field: each package's source
#   program_licence       the program's licence, MIT with all of theirs, in SPDX
# rank5_write_notices(FILE TEXTS) writes the notices to FILE; with TEXTS on,
# the full text of every licence they refer to follows them, else they point
# to /usr/share/common-licenses, where Debian keeps those texts.
# rank5_write_components(FILE PROGRAM) writes them as JSON, with the sha256
# of PROGRAM, for the release's bill of materials.
include_guard(GLOBAL)

function(rank5_components)
    # Every absolute path of an object or archive that the map names where it
    # lists what the output holds: in a GNU ld map, after "Linker script and
    # memory map" (the LOAD lines name archives searched, not used); an lld
    # map, WebAssembly's, lists only what the output holds.
    set(gnu 1)
    if(CPACK_RANK5_KIND STREQUAL "wasm")
        set(gnu 0)
    endif()
    execute_process(
        COMMAND awk [[
            /^Linker script and memory map/ { seen = 1 }
            (gnu && !seen) || /^LOAD / { next }
            {
                while (match($0, /[ \t]\/[^ \t():]+\.(a|o|obj)/)) {
                    print substr($0, RSTART + 1, RLENGTH - 1)
                    $0 = substr($0, RSTART + RLENGTH)
                }
            }]] "gnu=${gnu}" "${CPACK_RANK5_LINK_MAP}"
        COMMAND sort -u
        OUTPUT_VARIABLE found COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "[^\n]+" found "${found}")
    set(paths "")
    foreach(file IN LISTS found)
        file(REAL_PATH "${file}" path)
        list(APPEND paths "${path}")
    endforeach()
    list(REMOVE_DUPLICATES paths)
    if(NOT paths)
        message(FATAL_ERROR "notices: ${CPACK_RANK5_LINK_MAP} names no file linked")
    endif()

    # The packages that hold them.
    execute_process(COMMAND dpkg-query -S ${paths}
        OUTPUT_VARIABLE owners ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "notices: the program holds what no Debian package does:\n${errors}")
    endif()
    string(REGEX MATCHALL "[^\n]+" owners "${owners}")
    set(packages "")
    # Each line is "PACKAGE[:ARCH][, PACKAGE...]: PATH".
    foreach(line IN LISTS owners)
        if(line MATCHES "^([^:, ]+)[^/]*: (/.*)$")
            list(APPEND packages "${CMAKE_MATCH_1}")
            get_filename_component(name "${CMAKE_MATCH_2}" NAME)
            list(APPEND files_${CMAKE_MATCH_1} "${name}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES packages)
    if(NOT packages)
        message(FATAL_ERROR "notices: dpkg-query cannot say whose files the program holds:\n${owners}")
    endif()

    # Each package's component, licence and copyright file.
    file(STRINGS "${CPACK_RANK5_SOURCE_DIR}/dist/components" licences REGEX "^[^# ]")
    execute_process(
        COMMAND dpkg-query -W "-f=\${Package}\t\${Version}\t\${source:Package}\t\${source:Version}\t\${Built-Using}\n"
            ${packages}
        OUTPUT_VARIABLE rows COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "[^\n]+" rows "${rows}")
    set(components "")
    set(built_using "")
    foreach(row IN LISTS rows)
        string(REPLACE "\t" ";" row "${row};")
        list(GET row 0 package)
        list(GET row 1 version)
        list(GET row 2 source)
        list(GET row 3 source_version)
        list(GET row 4 uses)
        list(APPEND built_using "${source} (= ${source_version})")
        set(from "${source}")
        set(at "${source_version}")
        string(REGEX MATCHALL "[^ ,]+ \\(= [^)]+\\)" uses "${uses}")
        foreach(use IN LISTS uses)
            string(REGEX MATCH "^([^ ]+) \\(= ([^)]+)\\)$" use "${use}")
            string(FIND "${version}" "${CMAKE_MATCH_2}" start)
            if(start EQUAL 0)
                set(from "${CMAKE_MATCH_1}")
                set(at "${CMAKE_MATCH_2}")
            endif()
        endforeach()
        set(c "${from}@${at}")
        if(NOT c IN_LIST components)
            list(APPEND components "${c}")
            set(licence "")
            foreach(line IN LISTS licences)
                if(line MATCHES "^([^ ]+) +(.+)$" AND CMAKE_MATCH_1 STREQUAL from)
                    set(licence "${CMAKE_MATCH_2}")
                endif()
            endforeach()
            if(NOT licence)
                message(FATAL_ERROR "notices: the program is linked with ${from} (from ${package}), "
                    "whose licence dist/components does not give")
            endif()
            set(component_${c}_source "${from}" PARENT_SCOPE)
            set(component_${c}_version "${at}" PARENT_SCOPE)
            set(component_${c}_licence "${licence}" PARENT_SCOPE)
            set(licence_${c} "${licence}")
        endif()
        list(APPEND c_files_${c} ${files_${package}})
        list(APPEND c_packages_${c} "${package} ${version}")
        if(NOT source STREQUAL from)
            list(APPEND c_builders_${c} "${source} ${source_version}")
        endif()
        file(REAL_PATH "/usr/share/doc/${package}/copyright" copyright)
        if(NOT EXISTS "${copyright}")
            message(FATAL_ERROR "notices: ${package} has no /usr/share/doc/${package}/copyright")
        endif()
        list(APPEND c_copyrights_${c} "${copyright}")
    endforeach()
    list(SORT components)

    # MIT, then each component's terms, each once, in SPDX.
    set(terms MIT)
    foreach(c IN LISTS components)
        foreach(kind files packages builders copyrights)
            if(DEFINED c_${kind}_${c})
                list(REMOVE_DUPLICATES c_${kind}_${c})
                list(SORT c_${kind}_${c})
            endif()
            set(component_${c}_${kind} "${c_${kind}_${c}}" PARENT_SCOPE)
        endforeach()
        string(REPLACE " AND " ";" more "${licence_${c}}")
        list(APPEND terms ${more})
    endforeach()
    list(REMOVE_DUPLICATES terms)
    list(JOIN terms " AND " program_licence)
    list(REMOVE_DUPLICATES built_using)
    list(SORT built_using)
    list(JOIN built_using ", " built_using)
    set(components "${components}" PARENT_SCOPE)
    set(built_using "${built_using}" PARENT_SCOPE)
    set(program_licence "${program_licence}" PARENT_SCOPE)
endfunction()

function(rank5_write_notices file texts)
    set(n "rank5 ${version} for ${CPACK_RANK5_TARGET}: the notices of what its program holds\n\n")
    string(APPEND n
        "The program is rank5, under the MIT licence (below), linked statically\n"
        "with code from the components listed here. Each came from a Debian 12\n"
        "package, built from the Debian source package named, which\n"
        "`apt-get source PACKAGE=VERSION` fetches where the archive still has that\n"
        "version (snapshot.debian.org keeps every version it has had).\n\n"
        "The program's licence, in SPDX: ${program_licence}\n\n")
    set(copyrights "")
    set(lgpl OFF)
    foreach(c IN LISTS components)
        string(APPEND n "${component_${c}_source} ${component_${c}_version}: ${component_${c}_licence}\n")
        list(JOIN component_${c}_files ", " linked)
        list(JOIN component_${c}_packages ", " packages)
        string(APPEND n "  linked: ${linked}\n  from the package: ${packages}\n")
        if(component_${c}_builders)
            list(JOIN component_${c}_builders ", " builders)
            string(APPEND n "  built from it by the source package ${builders}\n")
        endif()
        string(APPEND n "  its source: apt-get source ${component_${c}_source}=${component_${c}_version}\n")
        list(APPEND copyrights ${component_${c}_copyrights})
        if(component_${c}_licence MATCHES "LGPL")
            set(lgpl ON)
        endif()
    endforeach()
    if(lgpl)
        string(APPEND n "\n"
            "The GNU LGPL lets you change the library it covers and relink the program\n"
            "with your version: rank5-${version}.tar.gz, the source of this release,\n"
            "builds the program from rank5's own source (its HACKING.md says how), to\n"
            "link with the library you give it.\n")
    endif()
    string(APPEND n "\n"
        "Below are rank5's licence, then each component's copyright and licence\n"
        "notices as its Debian package carries them")
    if(texts)
        string(APPEND n ", then the full text of each licence\nthat those refer to")
    else()
        string(APPEND n "; on Debian systems the licences\nthat those refer to are in /usr/share/common-licenses")
    endif()
    string(APPEND n ".\n")

    file(READ "${CPACK_RANK5_SOURCE_DIR}/LICENSE" licence)
    string(APPEND n "\n==== rank5: LICENSE ====\n\n${licence}")
    # Each text once, under the paths of all the files that hold it.
    list(REMOVE_DUPLICATES copyrights)
    set(sums "")
    foreach(copyright IN LISTS copyrights)
        file(SHA256 "${copyright}" sum)
        list(APPEND sums ${sum})
        list(APPEND paths_${sum} "${copyright}")
    endforeach()
    list(REMOVE_DUPLICATES sums)
    set(referred "")
    foreach(sum IN LISTS sums)
        list(GET paths_${sum} 0 copyright)
        list(JOIN paths_${sum} ", " heading)
        file(READ "${copyright}" text)
        string(APPEND n "\n==== ${heading} ====\n\n${text}")
        string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]" more "${text}")
        list(APPEND referred ${more})
    endforeach()
    if(texts)
        set(seen "")
        list(REMOVE_DUPLICATES referred)
        list(SORT referred)
        foreach(path IN LISTS referred)
            file(REAL_PATH "${path}" real)
            if(EXISTS "${real}" AND NOT real IN_LIST seen)
                list(APPEND seen "${real}")
                file(READ "${real}" text)
                string(APPEND n "\n==== ${real} ====\n\n${text}")
            endif()
        endforeach()
    endif()
    file(WRITE "${file}" "${n}")
endfunction()

function(rank5_write_components file program)
    file(SHA256 "${program}" sha256)
    set(json "{}")
    string(JSON json SET "${json}" target "\"${CPACK_RANK5_TARGET}\"")
    string(JSON json SET "${json}" sha256 "\"${sha256}\"")
    string(JSON json SET "${json}" licence "\"${program_licence}\"")
    string(JSON json SET "${json}" components "[]")
    set(i 0)
    foreach(c IN LISTS components)
        set(item "{}")
        foreach(key source version licence)
            string(JSON item SET "${item}" ${key} "\"${component_${c}_${key}}\"")
        endforeach()
        foreach(key files packages builders)
            set(list "[]")
            set(k 0)
            foreach(value IN LISTS component_${c}_${key})
                string(JSON list SET "${list}" ${k} "\"${value}\"")
                math(EXPR k "${k} + 1")
            endforeach()
            string(JSON item SET "${item}" ${key} "${list}")
        endforeach()
        string(JSON json SET "${json}" components ${i} "${item}")
        math(EXPR i "${i} + 1")
    endforeach()
    file(WRITE "${file}" "${json}\n")
endfunction()

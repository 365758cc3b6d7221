# What the release link put into the program, read from the map it wrote, for
# the packaging scripts: the files that gave the program code or data, the
# Debian packages that hold them, and the components those come from. A
# component is the Debian source package its code was built from: a
# package's own source, or where that source only rebuilds another's (as
# Debian's cross libraries rebuild glibc and GCC), the source in its
# Built-Using whose version its own version begins with. Each component's
# licence is in dist/components.
#
# All of it is one JSON document, from which the notices, the .deb's
# Built-Using, the RPM's License and the bill of materials are drawn:
#   { "version": rank5's, "target": the release target,
#     "licence": the program's, MIT with all of its components', in SPDX,
#     "built-using": the .deb's Built-Using field, each package's source,
#     "components": [ { "source", "version", "licence",
#         "files": the files linked, by name,
#         "packages": "PACKAGE VERSION" of each package that holds them,
#         "builders": "SOURCE VERSION" of those packages' own sources,
#                     where not the component's,
#         "copyrights": their Debian copyright files } ] }
#
#   rank5_components(OUT MAP SOURCE TARGET VERSION WASM)
#       the document, for the program whose link wrote MAP (WASM: an lld map)
#   rank5_write_notices(DOCUMENT FILE TEXTS)
#       the notices to FILE; with TEXTS on, the full text of every licence
#       they refer to follows them, else they point to
#       /usr/share/common-licenses, where Debian keeps those texts
#   rank5_write_components(DOCUMENT FILE PROGRAM)
#       the document to FILE, with the sha256 of PROGRAM, for the release's
#       bill of materials
include_guard(GLOBAL)
set(rank5_sources "${CMAKE_CURRENT_LIST_DIR}/..")

# json_array(OUT LIST...): the values as a JSON array of strings.
function(json_array out)
    set(items "")
    foreach(value IN LISTS ARGN)
        string(REPLACE "\\" "\\\\" value "${value}")
        string(REPLACE "\"" "\\\"" value "${value}")
        list(APPEND items "\"${value}\"")
    endforeach()
    list(JOIN items ", " items)
    set(${out} "[${items}]" PARENT_SCOPE)
endfunction()

# json_list(OUT JSON KEY...): the JSON array of strings at KEY... as a list.
function(json_list out json)
    string(JSON count LENGTH "${json}" ${ARGN})
    set(values "")
    if(count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
            string(JSON value GET "${json}" ${ARGN} ${i})
            list(APPEND values "${value}")
        endforeach()
    endif()
    set(${out} "${values}" PARENT_SCOPE)
endfunction()

# The absolute paths of the objects and archives that the map names where it
# lists what the output holds: in a GNU ld map, after "Linker script and
# memory map", but for its LOAD lines, which name archives searched, not
# used; an lld map, WebAssembly's, lists only what the output holds.
function(rank5_linked_files out map wasm)
    file(READ "${map}" text)
    if(NOT wasm)
        string(FIND "${text}" "\nLinker script and memory map" at)
        if(at LESS 0)
            message(FATAL_ERROR "notices: ${map} is not a GNU ld map")
        endif()
        string(SUBSTRING "${text}" ${at} -1 text)
        string(REGEX REPLACE "\nLOAD [^\n]*" "" text "${text}")
    endif()
    string(REGEX MATCHALL "[ \t]/[^ \t():\n]+\\.(a|o|obj)" found "${text}")
    set(paths "")
    foreach(file IN LISTS found)
        string(STRIP "${file}" file)
        file(REAL_PATH "${file}" path)
        list(APPEND paths "${path}")
    endforeach()
    list(REMOVE_DUPLICATES paths)
    list(SORT paths)
    if(NOT paths)
        message(FATAL_ERROR "notices: ${map} names no file linked")
    endif()
    set(${out} "${paths}" PARENT_SCOPE)
endfunction()

function(rank5_components out map source target version wasm)
    rank5_linked_files(paths "${map}" "${wasm}")

    # The packages that hold them; each line is "PACKAGE[:ARCH][, PACKAGE...]: PATH".
    execute_process(COMMAND dpkg-query -S ${paths}
        OUTPUT_VARIABLE owners ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "notices: the program holds what no Debian package does:\n${errors}")
    endif()
    string(REGEX MATCHALL "[^\n]+" owners "${owners}")
    set(packages "")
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

    # Each package's component, and what the component gathers from it.
    file(STRINGS "${source}/dist/components" licences REGEX "^[^# ]")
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
        list(GET row 1 package_version)
        list(GET row 2 package_source)
        list(GET row 3 source_version)
        list(GET row 4 uses)
        list(APPEND built_using "${package_source} (= ${source_version})")
        set(from "${package_source}")
        set(at "${source_version}")
        string(REGEX MATCHALL "[^ ,]+ \\(= [^)]+\\)" uses "${uses}")
        foreach(use IN LISTS uses)
            string(REGEX MATCH "^([^ ]+) \\(= ([^)]+)\\)$" use "${use}")
            string(FIND "${package_version}" "${CMAKE_MATCH_2}" start)
            if(start EQUAL 0)
                set(from "${CMAKE_MATCH_1}")
                set(at "${CMAKE_MATCH_2}")
            endif()
        endforeach()
        set(c "${from}@${at}")
        if(NOT c IN_LIST components)
            list(APPEND components "${c}")
            set(licence_${c} "")
            foreach(line IN LISTS licences)
                if(line MATCHES "^([^ ]+) +(.+)$" AND CMAKE_MATCH_1 STREQUAL from)
                    set(licence_${c} "${CMAKE_MATCH_2}")
                endif()
            endforeach()
            if(NOT licence_${c})
                message(FATAL_ERROR "notices: the program is linked with ${from} (from ${package}), "
                    "whose licence dist/components does not give")
            endif()
        endif()
        list(APPEND files_of_${c} ${files_${package}})
        list(APPEND packages_of_${c} "${package} ${package_version}")
        if(NOT package_source STREQUAL from)
            list(APPEND builders_of_${c} "${package_source} ${source_version}")
        endif()
        file(REAL_PATH "/usr/share/doc/${package}/copyright" copyright)
        if(NOT EXISTS "${copyright}")
            message(FATAL_ERROR "notices: ${package} has no /usr/share/doc/${package}/copyright")
        endif()
        list(APPEND copyrights_of_${c} "${copyright}")
    endforeach()
    list(SORT components)

    # The document; the program's licence is MIT, then each component's
    # terms, each once, in SPDX.
    set(terms MIT)
    set(items "")
    foreach(c IN LISTS components)
        string(REGEX MATCH "^([^@]+)@(.*)$" parts "${c}")
        set(item "{}")
        string(JSON item SET "${item}" source "\"${CMAKE_MATCH_1}\"")
        string(JSON item SET "${item}" version "\"${CMAKE_MATCH_2}\"")
        string(JSON item SET "${item}" licence "\"${licence_${c}}\"")
        foreach(key IN ITEMS files packages builders copyrights)
            set(values "${${key}_of_${c}}")
            list(REMOVE_DUPLICATES values)
            list(SORT values)
            json_array(array ${values})
            string(JSON item SET "${item}" ${key} "${array}")
        endforeach()
        list(APPEND items "${item}")
        string(REPLACE " AND " ";" more "${licence_${c}}")
        list(APPEND terms ${more})
    endforeach()
    list(REMOVE_DUPLICATES terms)
    list(JOIN terms " AND " licence)
    list(REMOVE_DUPLICATES built_using)
    list(SORT built_using)
    list(JOIN built_using ", " built_using)
    list(JOIN items ", " items)
    set(document "{}")
    string(JSON document SET "${document}" version "\"${version}\"")
    string(JSON document SET "${document}" target "\"${target}\"")
    string(JSON document SET "${document}" licence "\"${licence}\"")
    string(JSON document SET "${document}" built-using "\"${built_using}\"")
    string(JSON document SET "${document}" components "[${items}]")
    set(${out} "${document}" PARENT_SCOPE)
endfunction()

function(rank5_write_notices document file texts)
    string(JSON release GET "${document}" version)
    string(JSON target GET "${document}" target)
    string(JSON licence GET "${document}" licence)
    set(n "rank5 ${release} for ${target}: the notices of what its program holds\n\n")
    string(APPEND n
        "The program is rank5, under the MIT licence (below), linked statically\n"
        "with code from the components listed here. Each came from a Debian 12\n"
        "package, built from the Debian source package named, which\n"
        "`apt-get source PACKAGE=VERSION` fetches where the archive still has that\n"
        "version (snapshot.debian.org keeps every version it has had).\n\n"
        "The program's licence, in SPDX: ${licence}\n\n")
    set(all_copyrights "")
    set(lgpl OFF)
    string(JSON count LENGTH "${document}" components)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        string(JSON component GET "${document}" components ${i})
        foreach(key IN ITEMS source version licence)
            string(JSON ${key} GET "${component}" ${key})
        endforeach()
        foreach(key IN ITEMS files packages builders copyrights)
            json_list(${key} "${component}" ${key})
        endforeach()
        string(APPEND n "${source} ${version}: ${licence}\n")
        list(JOIN files ", " linked)
        list(JOIN packages ", " packages)
        string(APPEND n "  linked: ${linked}\n  from the package: ${packages}\n")
        if(builders)
            list(JOIN builders ", " builders)
            string(APPEND n "  built from it by the source package ${builders}\n")
        endif()
        string(APPEND n "  its source: apt-get source ${source}=${version}\n")
        list(APPEND all_copyrights ${copyrights})
        if(licence MATCHES "LGPL")
            set(lgpl ON)
        endif()
    endforeach()
    if(lgpl)
        string(APPEND n "\n"
            "The GNU LGPL lets you change the library it covers and relink the program\n"
            "with your version: rank5-${release}.tar.gz, the source of this release,\n"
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

    file(READ "${rank5_sources}/LICENSE" licence)
    string(APPEND n "\n==== rank5: LICENSE ====\n\n${licence}")
    # Each text once, under the paths of all the files that hold it.
    list(REMOVE_DUPLICATES all_copyrights)
    set(sums "")
    foreach(copyright IN LISTS all_copyrights)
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

function(rank5_write_components document file program)
    file(SHA256 "${program}" sha256)
    string(JSON document SET "${document}" sha256 "\"${sha256}\"")
    file(WRITE "${file}" "${document}\n")
endfunction()

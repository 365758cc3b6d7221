# What the release link put into the program, read from the map it wrote, for
# the packaging scripts: the objects and archive members that gave the
# program code or data, the Debian packages that hold them, and the
# components those come from. A component is the Debian source package its
# code was built from: a package's own source, or where that source only
# rebuilds another's (as Debian's cross libraries rebuild glibc and GCC), the
# source in its Built-Using whose version its own version begins with. The
# licence of each object and member, and whether the release must carry a
# component's source, is in dist/components.
#
# All of it is one JSON document, from which the notices, the .deb's
# copyright and Built-Using, the RPM's License and the bill of materials are
# drawn:
#   { "version": rank5's, "target": the release target,
#     "licence": the program's, MIT with all of its components', in SPDX,
#     "built-using": the .deb's Built-Using field: the sources of the code
#                    linked and of the packages that hold it,
#     "components": [ { "source", "version", "licence",
#         "carried", "source-file": where the release must carry its
#                     complete source, the Debian package that holds it and
#                     the release's file that it is in,
#         "notes": the texts of dist/licences that its notices give,
#         "files": the objects and archives linked, by name,
#         "paths": the same, where they are installed,
#         "packages": "PACKAGE:ARCH VERSION" of each package that holds them,
#         "builders": "SOURCE VERSION" of those packages' own sources,
#                     where not the component's,
#         "copyrights": their Debian copyright files } ] }
#
#   rank5_components(OUT MAP SOURCE TARGET VERSION WASM)
#       the document, for the program whose link wrote MAP (WASM: an lld map)
#   rank5_write_notices(DOCUMENT FILE)
#       the notices, as plain text with the full text of every licence
#   rank5_write_copyright(DOCUMENT FILE)
#       the notices as a Debian copyright file, in its machine-readable
#       format, which points to /usr/share/common-licenses for the licence
#       texts that Debian keeps there
#   rank5_write_components(DOCUMENT FILE PROGRAM)
#       the document to FILE, with the sha256 of PROGRAM, for the release's
#       bill of materials
include_guard(GLOBAL)
set(rank5_sources "${CMAKE_CURRENT_LIST_DIR}/..")

# json_array(OUT VALUE...): the values as a JSON array of strings.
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

# json_list(OUT JSON KEY...): the JSON array of strings at KEY... as a list
# (empty where there is none).
function(json_list out json)
    string(JSON count ERROR_VARIABLE none LENGTH "${json}" ${ARGN})
    set(values "")
    if(NOT none AND count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
            string(JSON value GET "${json}" ${ARGN} ${i})
            list(APPEND values "${value}")
        endforeach()
    endif()
    set(${out} "${values}" PARENT_SCOPE)
endfunction()

# The objects and archive members that the map names where it lists what the
# output holds, as "PATH|NAME": the object's or archive's path, and its
# name with the member, libc.a(fileops.o). In a GNU ld map that is after
# "Linker script and memory map", but for its LOAD lines, which name
# archives searched, not used; an lld map, WebAssembly's, lists only what
# the output holds.
function(rank5_linked out map wasm)
    file(READ "${map}" text)
    if(NOT wasm)
        string(FIND "${text}" "\nLinker script and memory map" at)
        if(at LESS 0)
            message(FATAL_ERROR "notices: ${map} is not a GNU ld map")
        endif()
        string(SUBSTRING "${text}" ${at} -1 text)
        string(REGEX REPLACE "\nLOAD [^\n]*" "" text "${text}")
    endif()
    string(REGEX MATCHALL "[ \t]/[^ \t():\n]+\\.(a|o|obj)(\\([^)\n]*\\))?" found "${text}")
    list(REMOVE_DUPLICATES found)
    set(entries "")
    foreach(entry IN LISTS found)
        string(STRIP "${entry}" entry)
        string(REGEX MATCH "^[^(]+" file "${entry}")
        string(REGEX MATCH "\\(.*\\)$" member "${entry}")
        file(REAL_PATH "${file}" path)
        get_filename_component(name "${path}" NAME)
        list(APPEND entries "${path}|${name}${member}")
    endforeach()
    list(REMOVE_DUPLICATES entries)
    list(SORT entries)
    if(NOT entries)
        message(FATAL_ERROR "notices: ${map} names no file linked")
    endif()
    set(${out} "${entries}" PARENT_SCOPE)
endfunction()

# The lines of dist/components, each as "SOURCE REGEX CARRIED NOTE LICENCE"
# with tabs between, REGEX matching the names of the line's files, or * on
# the component's line for *.
function(rank5_licence_lines out source)
    file(STRINGS "${source}/dist/components" lines REGEX "^[^# ]")
    set(result "")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^([^ ]+) +([^ ]+) +([^ ]+) +([^ ]+) +(.+)$")
            message(FATAL_ERROR "dist/components: cannot read '${line}'")
        endif()
        set(from "${CMAKE_MATCH_1}")
        set(carried "${CMAKE_MATCH_3}")
        set(note "${CMAKE_MATCH_4}")
        set(licence "${CMAKE_MATCH_5}")
        set(regex "*")
        if(NOT CMAKE_MATCH_2 STREQUAL "*")
            string(REPLACE "," ";" patterns "${CMAKE_MATCH_2}")
            set(regexes "")
            foreach(pattern IN LISTS patterns)
                string(REGEX REPLACE "([][.()+^$?|\\\\])" "\\\\\\1" pattern "${pattern}")
                string(REPLACE "*" "[^,]*" pattern "${pattern}")
                list(APPEND regexes "${pattern}")
            endforeach()
            list(JOIN regexes "|" regex)
            set(regex "^(${regex})$")
        endif()
        list(APPEND result "${from}\t${regex}\t${carried}\t${note}\t${licence}")
    endforeach()
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The index in LINES (rank5_licence_lines) of the line that gives the
# licence of the object or member NAME of SOURCE: the first of the source's
# lines whose files match it, else its line for *, which NAME * asks for.
function(rank5_line_of out lines source name)
    set(rest "")
    set(index 0)
    foreach(line IN LISTS lines)
        string(REPLACE "\t" ";" fields "${line}")
        list(GET fields 0 of)
        list(GET fields 1 regex)
        if(of STREQUAL source)
            if(regex STREQUAL "*")
                if(rest STREQUAL "")
                    set(rest ${index})
                endif()
            elseif(NOT name STREQUAL "*" AND name MATCHES "${regex}")
                set(${out} ${index} PARENT_SCOPE)
                return()
            endif()
        endif()
        math(EXPR index "${index} + 1")
    endforeach()
    if(rest STREQUAL "")
        message(FATAL_ERROR "notices: the program is linked with ${source}, "
            "which dist/components has no line for * of")
    endif()
    set(${out} ${rest} PARENT_SCOPE)
endfunction()

function(rank5_components out map source target version wasm)
    rank5_linked(entries "${map}" "${wasm}")
    set(paths "")
    foreach(entry IN LISTS entries)
        string(REGEX MATCH "^[^|]+" path "${entry}")
        list(APPEND paths "${path}")
    endforeach()
    list(REMOVE_DUPLICATES paths)

    # The packages that hold them; each line is "PACKAGE[:ARCH][, PACKAGE...]: PATH",
    # the architecture given where packages of several may be installed.
    execute_process(COMMAND dpkg-query -S ${paths}
        OUTPUT_VARIABLE owners ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "notices: the program holds what no Debian package does:\n${errors}")
    endif()
    string(REGEX MATCHALL "[^\n]+" owners "${owners}")
    set(packages "")
    foreach(line IN LISTS owners)
        if(line MATCHES "^([^:, ]+(:[a-z0-9]+)?)[^/]*: (/.*)$")
            list(APPEND packages "${CMAKE_MATCH_1}")
            set(owner_${CMAKE_MATCH_3} "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES packages)
    foreach(entry IN LISTS entries)
        string(REPLACE "|" ";" entry "${entry}")
        list(GET entry 0 path)
        list(GET entry 1 name)
        set(package "${owner_${path}}")
        if(NOT package)
            message(FATAL_ERROR "notices: dpkg-query cannot say which package holds ${path}")
        endif()
        list(APPEND linked_${package} "${name}")
        list(APPEND paths_${package} "${path}")
    endforeach()

    # Each package's component, and what the component gathers from it.
    execute_process(
        COMMAND dpkg-query -W "-f=\${binary:Package}\t\${Architecture}\t\${Version}\t\${source:Package}\t\${source:Version}\t\${Built-Using}\n"
            ${packages}
        OUTPUT_VARIABLE rows COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "[^\n]+" rows "${rows}")
    set(components "")
    set(built_using "")
    foreach(row IN LISTS rows)
        string(REPLACE "\t" ";" row "${row};")
        list(GET row 0 package)
        list(GET row 1 arch)
        list(GET row 2 package_version)
        list(GET row 3 package_source)
        list(GET row 4 source_version)
        list(GET row 5 uses)
        string(REGEX REPLACE ":.*" "" package_name "${package}")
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
        endif()
        # Built-Using names the source of the code too, where a package
        # only rebuilds it.
        list(APPEND built_using "${from} (= ${at})")
        list(APPEND linked_of_${c} ${linked_${package}})
        list(APPEND paths_of_${c} ${paths_${package}})
        list(APPEND packages_of_${c} "${package_name}:${arch} ${package_version}")
        if(NOT package_source STREQUAL from)
            list(APPEND builders_of_${c} "${package_source} ${source_version}")
        endif()
        file(REAL_PATH "/usr/share/doc/${package_name}/copyright" copyright)
        if(NOT EXISTS "${copyright}")
            message(FATAL_ERROR "notices: ${package} has no /usr/share/doc/${package_name}/copyright")
        endif()
        list(APPEND copyrights_of_${c} "${copyright}")
    endforeach()
    list(SORT components)

    # Each object and member takes the licence of the first line of its
    # component whose files match it, else that of the line for *.
    rank5_licence_lines(lines "${source}")
    set(terms MIT)
    set(items "")
    foreach(c IN LISTS components)
        string(REGEX MATCH "^[^@]+" from "${c}")
        string(REGEX MATCH "[^@]+$" at "${c}")
        set(used "")
        list(REMOVE_DUPLICATES linked_of_${c})
        foreach(name IN LISTS linked_of_${c})
            rank5_line_of(chosen "${lines}" "${from}" "${name}")
            list(APPEND used ${chosen})
        endforeach()
        list(REMOVE_DUPLICATES used)
        list(SORT used COMPARE NATURAL)
        rank5_line_of(rest "${lines}" "${from}" "*")
        list(GET lines ${rest} line)
        string(REPLACE "\t" ";" fields "${line}")
        list(GET fields 2 package)
        set(carry OFF)
        set(notes "")
        set(licence_terms "")
        foreach(index IN LISTS used)
            list(GET lines ${index} line)
            string(REPLACE "\t" ";" fields "${line}")
            list(GET fields 2 carried)
            list(GET fields 3 note)
            list(GET fields 4 licence)
            if(NOT carried STREQUAL "-")
                set(carry ON)
            endif()
            if(NOT note STREQUAL "-")
                list(APPEND notes "${note}")
            endif()
            # A choice of licences is one term of the conjunction: AND binds
            # more tightly than OR.
            if(licence MATCHES " OR " AND NOT licence MATCHES " AND ")
                set(licence "(${licence})")
            endif()
            string(REPLACE " AND " ";" more "${licence}")
            list(APPEND licence_terms ${more})
        endforeach()
        list(REMOVE_DUPLICATES licence_terms)
        list(REMOVE_DUPLICATES notes)
        list(JOIN licence_terms " AND " licence)
        list(APPEND terms ${licence_terms})

        set(item "{}")
        string(JSON item SET "${item}" source "\"${from}\"")
        string(JSON item SET "${item}" version "\"${at}\"")
        string(JSON item SET "${item}" licence "\"${licence}\"")
        # A source that the release carries must be the very version linked.
        if(carry)
            execute_process(COMMAND dpkg-query -W "-f=\${Version}" "${package}"
                OUTPUT_VARIABLE installed RESULT_VARIABLE status)
            if(NOT status EQUAL 0 OR NOT installed STREQUAL at)
                message(FATAL_ERROR "notices: the program is linked with ${from} ${at}, whose "
                    "complete source the release must carry, but ${package} is '${installed}': "
                    "link the ${from} that ${package} is the source of")
            endif()
            string(JSON item SET "${item}" carried "\"${package}\"")
            string(JSON item SET "${item}" source-file "\"${from}-${at}-source.tar.gz\"")
        endif()
        set(files "")
        foreach(name IN LISTS linked_of_${c})
            string(REGEX REPLACE "\\(.*" "" name "${name}")
            list(APPEND files "${name}")
        endforeach()
        set(files_of_${c} "${files}")
        # The notes in the order of their lines; the rest sorted.
        json_array(array ${notes})
        string(JSON item SET "${item}" notes "${array}")
        foreach(key IN ITEMS files paths packages builders copyrights)
            set(values "${${key}_of_${c}}")
            list(REMOVE_DUPLICATES values)
            list(SORT values)
            json_array(array ${values})
            string(JSON item SET "${item}" ${key} "${array}")
        endforeach()
        list(APPEND items "${item}")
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

# rank5_fields(COMPONENT KEY...): each KEY of the component's JSON into the
# variable of that name: a string, or an array as a list; empty where the
# component has no such key.
function(rank5_fields component)
    foreach(key IN LISTS ARGN)
        string(JSON type ERROR_VARIABLE none TYPE "${component}" ${key})
        if(none)
            set(value "")
        elseif(type STREQUAL "ARRAY")
            json_list(value "${component}" ${key})
        else()
            string(JSON value GET "${component}" ${key})
        endif()
        string(REPLACE "-" "_" name "${key}")
        set(${name} "${value}" PARENT_SCOPE)
    endforeach()
endfunction()

# rank5_component_list(OUT DOCUMENT): the document's components, each as
# its JSON, as a list.
function(rank5_component_list out document)
    string(JSON count LENGTH "${document}" components)
    set(result "")
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        string(JSON component GET "${document}" components ${i})
        string(REPLACE ";" "\\;" component "${component}")
        list(APPEND result "${component}")
    endforeach()
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The opening of the notices, in plain text: what the program is, each
# component, where its source is, and what the licences let you do.
function(rank5_notices_opening out document)
    string(JSON release GET "${document}" version)
    string(JSON target GET "${document}" target)
    string(JSON licence GET "${document}" licence)
    string(JSON kind ERROR_VARIABLE none GET "${document}" kind)
    set(linked "linked statically")
    if(kind STREQUAL "dynamic")
        set(linked "linked")
    endif()
    set(n "rank5 ${release} for ${target}: the notices of what its program holds\n\n"
        "The program is rank5, under the MIT licence (below), ${linked} with code\n"
        "from the components listed here. Each came from a Debian 12 package, built\n"
        "from the Debian source package named, at the version given.\n\n"
        "The program's licence, in SPDX: ${licence}\n\n")
    list(JOIN n "" n)
    rank5_component_list(components "${document}")
    set(carried "")
    foreach(component IN LISTS components)
        rank5_fields("${component}" source version licence files packages builders source-file notes)
        string(APPEND n "${source} ${version}: ${licence}\n")
        list(JOIN files ", " files)
        list(JOIN packages ", " packages)
        string(APPEND n "  linked: ${files}\n  from the package: ${packages}\n")
        if(builders)
            list(JOIN builders ", " builders)
            string(APPEND n "  built from it by the source package ${builders}\n")
        endif()
        set(fetch "apt-get source --only-source ${source}=${version}")
        if(source_file)
            string(APPEND n "  its complete source: ${source_file}, in this release\n"
                "    (where Debian's archive still has it, also: ${fetch})\n")
            list(APPEND carried "${source_file}")
        else()
            string(APPEND n "  its source: ${fetch}, where Debian's archive\n"
                "    still has that version (snapshot.debian.org keeps every version it has had)\n")
        endif()
        if(notes)
            list(JOIN notes ", " notes)
            string(APPEND n "  see also below: ${notes}\n")
        endif()
    endforeach()
    if(kind STREQUAL "dynamic")
        string(JSON glibc GET "${document}" glibc)
        string(APPEND n "\n"
            "The program loads the system's C library, glibc ${glibc} or later, when it\n"
            "starts: that library is the system's, not part of the program.\n")
    endif()
    if(carried)
        list(JOIN carried ", " carried)
        string(APPEND n "\n"
            "The GNU LGPL lets you change the library it covers and relink the program\n"
            "with your version: rank5-${release}.tar.gz, the source of this release,\n"
            "builds the program (its HACKING.md, \"Relinking with another C library\",\n"
            "says how), and ${carried} is the library's complete\n"
            "source, as Debian ships it.\n")
    endif()
    set(${out} "${n}" PARENT_SCOPE)
endfunction()

# The copyright files of the components, each once, under the paths of all
# that hold it: "HEADING|FILE" items.
function(rank5_copyright_files out document)
    rank5_component_list(components "${document}")
    set(all "")
    foreach(component IN LISTS components)
        rank5_fields("${component}" copyrights)
        list(APPEND all ${copyrights})
    endforeach()
    list(REMOVE_DUPLICATES all)
    set(sums "")
    foreach(copyright IN LISTS all)
        file(SHA256 "${copyright}" sum)
        list(APPEND sums ${sum})
        list(APPEND paths_${sum} "${copyright}")
    endforeach()
    list(REMOVE_DUPLICATES sums)
    set(result "")
    foreach(sum IN LISTS sums)
        list(GET paths_${sum} 0 copyright)
        list(JOIN paths_${sum} ", " heading)
        list(APPEND result "${heading}|${copyright}")
    endforeach()
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(rank5_write_notices document file)
    rank5_notices_opening(n "${document}")
    string(APPEND n "\n"
        "Below are rank5's licence; each component's copyright and licence notices\n"
        "as its Debian package carries them; the texts of dist/licences that the\n"
        "components above name, and those of the licences that the notices name\n"
        "by an id of their own (LicenseRef-); then the full text of each licence\n"
        "that the notices refer to.\n")
    file(READ "${rank5_sources}/LICENSE" licence)
    string(APPEND n "\n==== rank5: LICENSE ====\n\n${licence}")
    rank5_copyright_files(copyrights "${document}")
    set(referred "")
    foreach(item IN LISTS copyrights)
        string(REPLACE "|" ";" item "${item}")
        list(GET item 0 heading)
        list(GET item 1 copyright)
        file(READ "${copyright}" text)
        string(APPEND n "\n==== ${heading} ====\n\n${text}")
        string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]" more "${text}")
        list(APPEND referred ${more})
    endforeach()
    rank5_texts(n "${n}" "${document}")
    list(REMOVE_DUPLICATES referred)
    list(SORT referred)
    set(seen "")
    foreach(path IN LISTS referred)
        file(REAL_PATH "${path}" real)
        if(EXISTS "${real}" AND NOT real IN_LIST seen)
            list(APPEND seen "${real}")
            file(READ "${real}" text)
            string(APPEND n "\n==== ${real} ====\n\n${text}")
        endif()
    endforeach()
    file(WRITE "${file}" "${n}")
endfunction()

# rank5_texts(OUT TEXT DOCUMENT): TEXT with the notes that the components
# name and the text of each LicenseRef- that their licences name, from
# dist/licences, each under a heading of its name.
function(rank5_texts out text document)
    rank5_component_list(components "${document}")
    set(names "")
    foreach(component IN LISTS components)
        rank5_fields("${component}" notes licence)
        list(APPEND names ${notes})
        string(REGEX MATCHALL "LicenseRef-[A-Za-z0-9.-]+" refs "${licence}")
        list(APPEND names ${refs})
    endforeach()
    list(REMOVE_DUPLICATES names)
    foreach(name IN LISTS names)
        if(NOT EXISTS "${rank5_sources}/dist/licences/${name}")
            message(FATAL_ERROR "notices: dist/licences has no text ${name}")
        endif()
        file(READ "${rank5_sources}/dist/licences/${name}" more)
        string(APPEND text "\n==== ${name} ====\n\n${more}")
    endforeach()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# rank5_dep5_licence(OUT EXPRESSION): an SPDX expression in the short names
# of Debian's copyright format.
function(rank5_dep5_licence out expression)
    set(names
        "MIT=Expat" "LGPL-2.1-or-later=LGPL-2.1+" "LGPL-2.0-or-later=LGPL-2+"
        "GPL-2.0-or-later=GPL-2+" "GPL-3.0-or-later=GPL-3+" "BSD-3-Clause=BSD-3-clause"
        "BSD-2-Clause=BSD-2-clause" "ZPL-2.1=Zope-2.1")
    set(text " ${expression} ")
    string(REPLACE "(" "( " text "${text}")
    string(REPLACE ")" " )" text "${text}")
    foreach(pair IN LISTS names)
        string(REPLACE "=" ";" pair "${pair}")
        list(GET pair 0 spdx)
        list(GET pair 1 dep5)
        string(REPLACE " ${spdx} " " ${dep5} " text "${text}")
    endforeach()
    string(REGEX REPLACE " WITH ([^ ]+) " " with \\1 exception " text "${text}")
    string(REPLACE " AND " " and " text "${text}")
    string(REPLACE " OR " " or " text "${text}")
    string(REPLACE "( " "(" text "${text}")
    string(REPLACE " )" ")" text "${text}")
    string(STRIP "${text}" text)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# rank5_dep5_text(OUT TEXT): TEXT as the continuation lines of a field of
# Debian's copyright format: each line after a space, an empty one as " .".
function(rank5_dep5_text out text)
    string(REGEX REPLACE "\n+$" "" text "${text}")
    string(REPLACE "\t" "        " text "${text}")
    # The text's own semicolons, out of the way of CMake's lists.
    string(ASCII 1 semicolon)
    string(REPLACE ";" "${semicolon}" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(result "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "[ ]+$" "" line "${line}")
        if(line STREQUAL "")
            string(APPEND result "\n .")
        else()
            string(APPEND result "\n ${line}")
        endif()
    endforeach()
    string(REPLACE "${semicolon}" ";" result "${result}")
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The copyright holders that a Debian copyright file names: its Copyright
# fields where it is in the machine-readable format, else its lines that
# begin with a copyright.
function(rank5_holders out file)
    file(STRINGS "${file}" lines)
    set(holders "")
    set(in OFF)
    set(pending "")
    list(GET lines 0 first)
    foreach(line IN LISTS lines)
        # A notice that goes on after a comma, on the next line.
        if(NOT pending STREQUAL "")
            string(STRIP "${line}" line)
            set(line "${pending} ${line}")
            set(pending "")
        endif()
        if(first MATCHES "^Format: ")
            if(line MATCHES "^Copyright: *(.*)$")
                set(in ON)
                set(line "${CMAKE_MATCH_1}")
            elseif(in AND line MATCHES "^ +(.+)$")
                set(line "${CMAKE_MATCH_1}")
            else()
                set(in OFF)
                continue()
            endif()
        elseif(line MATCHES "^[ \t]*(Copyright[ \t]+(\\([cC]\\)|©)?[ \t]*[0-9].*)$")
            set(line "${CMAKE_MATCH_1}")
            if(line MATCHES ",$")
                set(pending "${line}")
                continue()
            endif()
        else()
            continue()
        endif()
        string(STRIP "${line}" line)
        string(REGEX REPLACE "^Copyright[ \t]+(\\([cC]\\)|©)?[ \t]*" "" line "${line}")
        if(NOT line STREQUAL "")
            list(APPEND holders "${line}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES holders)
    set(${out} "${holders}" PARENT_SCOPE)
endfunction()

function(rank5_write_copyright document file)
    string(JSON release GET "${document}" version)
    rank5_notices_opening(opening "${document}")
    string(APPEND opening "\n"
        "Each Files paragraph below but the first names the files of one Debian\n"
        "package that went into /usr/bin/rank5, with that package's copyright file\n"
        "quoted in full. In this package the texts of the licences that Debian keeps\n"
        "are in /usr/share/common-licenses; the others follow, in License paragraphs.")
    rank5_dep5_text(comment "${opening}")
    file(READ "${rank5_sources}/LICENSE" licence)
    if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.*)$")
        message(FATAL_ERROR "notices: LICENSE has no 'Copyright (c) ...' line followed by the terms")
    endif()
    set(holders "${CMAKE_MATCH_1}")
    rank5_dep5_text(terms "${CMAKE_MATCH_2}")
    set(n "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
        "Upstream-Name: rank5\n"
        "Source: rank5-${release}.tar.gz, in the release of this package\n"
        "Comment:${comment}\n\n"
        "Files: *\n"
        "Copyright: ${holders}\n"
        "License: Expat\n")
    list(JOIN n "" n)

    rank5_component_list(components "${document}")
    set(used Expat)
    foreach(component IN LISTS components)
        rank5_fields("${component}" source version licence paths copyrights packages source-file notes)
        rank5_dep5_licence(dep5 "${licence}")
        string(REGEX MATCHALL "[A-Za-z][A-Za-z0-9.+-]*" names "${dep5}")
        list(REMOVE_ITEM names and or with exception)
        list(APPEND used ${names})
        set(patterns "")
        foreach(path IN LISTS paths)
            string(REGEX REPLACE "^/" "" path "${path}")
            list(APPEND patterns "${path}")
        endforeach()
        list(REMOVE_DUPLICATES patterns)
        list(JOIN patterns "\n " patterns)
        set(holders "")
        foreach(copyright IN LISTS copyrights)
            rank5_holders(more "${copyright}")
            list(APPEND holders ${more})
        endforeach()
        list(REMOVE_DUPLICATES holders)
        list(JOIN holders "\n " holders)
        list(JOIN packages ", " packages)
        set(about "${source} ${version}, from the package ${packages}, linked into\nusr/bin/rank5.")
        if(source_file)
            string(APPEND about " Its complete source is ${source_file}, in the release\nof this package.")
        endif()
        foreach(note IN LISTS notes)
            file(READ "${rank5_sources}/dist/licences/${note}" text)
            string(APPEND about "\n\n${text}")
        endforeach()
        foreach(copyright IN LISTS copyrights)
            file(READ "${copyright}" text)
            string(APPEND about "\n\nThe copyright file ${copyright}:\n\n${text}")
        endforeach()
        rank5_dep5_text(about "${about}")
        string(APPEND n "\nFiles: ${patterns}\nCopyright: ${holders}\nLicense: ${dep5}\nComment:${about}\n")
    endforeach()

    # A License paragraph for each short name: the text where Debian does
    # not keep it, else where it does.
    list(REMOVE_DUPLICATES used)
    list(SORT used)
    set(kept "LGPL-2.1+=LGPL-2.1" "LGPL-2+=LGPL-2" "GPL-2+=GPL-2" "GPL-3+=GPL-3"
        "Apache-2.0=Apache-2.0" "CC0-1.0=CC0-1.0")
    set(exceptions GCC-exception-2.0 GCC-exception-2.0-note GCC-exception-3.1 GNU-compiler-exception
        Bison-exception-2.2 LLVM-exception)
    foreach(name IN LISTS used)
        if(name IN_LIST exceptions)
            continue()
        endif()
        set(text "")
        foreach(pair IN LISTS kept)
            string(REPLACE "=" ";" pair "${pair}")
            list(GET pair 0 short)
            list(GET pair 1 common)
            if(short STREQUAL name)
                set(text "On Debian systems the full text of this licence is in\n"
                    "/usr/share/common-licenses/${common}.")
                list(JOIN text "" text)
            endif()
        endforeach()
        if(name STREQUAL "Expat")
            file(READ "${rank5_sources}/LICENSE" licence)
            string(REGEX REPLACE ".*\nCopyright \\(c\\) [^\n]+\n\n" "" text "${licence}")
        elseif(EXISTS "${rank5_sources}/dist/licences/${name}")
            file(READ "${rank5_sources}/dist/licences/${name}" text)
        elseif(text STREQUAL "")
            set(text "The text of this licence, with its copyright holders, is in the copyright\n"
                "file quoted in the Comment of each Files paragraph above that names it.")
            list(JOIN text "" text)
        endif()
        rank5_dep5_text(text "${text}")
        string(APPEND n "\nLicense: ${name}${text}\n")
    endforeach()
    file(WRITE "${file}" "${n}")
endfunction()

function(rank5_write_components document file program)
    file(SHA256 "${program}" sha256)
    string(JSON document SET "${document}" sha256 "\"${sha256}\"")
    file(WRITE "${file}" "${document}\n")
endfunction()

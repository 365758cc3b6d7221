# What the packaging scripts that cpack runs share (make-linux.cmake, with
# make-deb.cmake and make-rpm.cmake, and make-zip.cmake): the checks before
# anything is packaged, the notices of what is linked into the program, and
# how trees are set for packing. The tools they run (strip, dpkg-deb,
# rpmbuild, tar) stamp what they write with SOURCE_DATE_EPOCH, so it is the
# source date in their environment.
include(${CMAKE_CURRENT_LIST_DIR}/release.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/archive.cmake)
set(source "${CPACK_RANK5_SOURCE_DIR}")
set(templates "${CMAKE_CURRENT_LIST_DIR}/templates")
# version is the artifacts' (VERSION~snapshot between releases), artifact
# and artifact_KIND their kinds and names (rank5_artifacts), and name that of
# the folder inside the target's archive, the archive's own.
rank5_release("${source}" "${CPACK_PACKAGE_VERSION}" version epoch)
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
rank5_artifacts(artifact "${version}" "${CPACK_RANK5_TARGET}")
string(REGEX REPLACE "\\.(tar\\.gz|zip)$" "" name "${artifact_tarball}${artifact_zip}")

# rank5_made(KIND): the artifact of KIND, made in CPACK_TOPLEVEL_DIRECTORY,
# handed to cpack for the build folder, and listed in the manifest there,
# artifacts, which release/make reads: "KIND FILE" for each artifact made,
# after the complete source that the notices say the release carries
# (carried), which release/make packs.
set(manifest "${CPACK_PACKAGE_DIRECTORY}/artifacts")
file(REMOVE "${manifest}")
if(DEFINED artifact_carried)
    file(APPEND "${manifest}" "carried ${artifact_carried}\n")
else()
    set(artifact_carried -)
endif()
macro(rank5_made kind)
    list(APPEND CPACK_EXTERNAL_BUILT_PACKAGES "${CPACK_TOPLEVEL_DIRECTORY}/${artifact_${kind}}")
    file(APPEND "${manifest}" "${kind} ${artifact_${kind}}\n")
endmacro()

# Every Linux and Windows program released has a stack canary, which main
# (with its two arrays) must check: among the relocations of the code that
# holds main in its object, one names the check (__stack_chk_fail). That is
# read from the object, where every ABI names it: a MIPS program calls it
# through the GOT, where a disassembly of the program could not name it. In
# an ELF object the symbol main is its code, or, where the ABI calls
# functions through descriptors, a descriptor whose relocation names the
# code; in a PE one it is main with the C compiler's label prefix.
function(rank5_check_canary object)
    set(problem "main in ${object} does not check a stack canary: build with RANK5_HARDENING on")
    if(CPACK_RANK5_KIND STREQUAL "pe")
        execute_process(COMMAND "${CPACK_RANK5_OBJDUMP}" -dr "--disassemble=${CPACK_RANK5_MAIN_SYMBOL}" "${object}"
            OUTPUT_VARIABLE code COMMAND_ERROR_IS_FATAL ANY)
        if(NOT code MATCHES "__stack_chk_fail")
            message(FATAL_ERROR "package: ${problem}")
        endif()
        return()
    endif()
    execute_process(COMMAND "${CPACK_RANK5_READELF}" -W -S -s -r "${object}"
        OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE ";" "," text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(in "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^ *\\[ *([0-9]+)\\] ([^ ]+) +[A-Z_0-9]+ +[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+ +([A-Za-z]*) ")
            set(section_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
            set(flags_${CMAKE_MATCH_2} "${CMAKE_MATCH_3}")
        elseif(line MATCHES "^ *[0-9]+: ([0-9a-f]+) +([0-9]+) FUNC +(GLOBAL|WEAK) +[A-Z]+ +(\\[[^]]*\\] +)?([0-9]+) main$")
            set(main "${CMAKE_MATCH_1};${CMAKE_MATCH_2};${CMAKE_MATCH_5}")
        elseif(line MATCHES "^Relocation section '\\.rela?(.*)' at")
            set(in "${CMAKE_MATCH_1}")
        elseif(in AND line MATCHES "^([0-9a-f]+) +[0-9a-f]+ +[A-Za-z_0-9]+ +([0-9a-f]+ +)?([^ ]+)( [+-] ([0-9a-f]+))?$")
            set(addend "${CMAKE_MATCH_5}")
            if(addend STREQUAL "")
                set(addend 0)
            endif()
            list(APPEND relocations_${in} "${CMAKE_MATCH_1}" "${CMAKE_MATCH_3}" "${addend}")
        endif()
    endforeach()
    if(NOT main)
        message(FATAL_ERROR "package: ${object} defines no function main")
    endif()
    list(GET main 0 start)
    list(GET main 1 size)
    list(GET main 2 index)
    set(code "${section_${index}}")
    math(EXPR start "0x${start}")
    if(NOT flags_${code} MATCHES "X")
        # A descriptor: the relocation at its offset names the code, as a
        # section (and an offset into it) or a symbol.
        set(target "")
        list(LENGTH relocations_${code} count)
        math(EXPR count "${count} / 3")
        foreach(i RANGE 1 ${count})
            math(EXPR at "(${i} - 1) * 3")
            list(SUBLIST relocations_${code} ${at} 3 relocation)
            list(GET relocation 0 offset)
            math(EXPR offset "0x${offset}")
            if(offset EQUAL start)
                list(GET relocation 1 target)
                list(GET relocation 2 addend)
                break()
            endif()
        endforeach()
        if(NOT DEFINED flags_${target} OR NOT flags_${target} MATCHES "X")
            message(FATAL_ERROR "package: main in ${object} is neither code nor a descriptor of code")
        endif()
        set(code "${target}")
        math(EXPR start "0x${addend}")
    endif()
    math(EXPR end "${start} + ${size}")
    list(LENGTH relocations_${code} count)
    math(EXPR count "${count} / 3")
    if(count GREATER 0)
        foreach(i RANGE 1 ${count})
            math(EXPR at "(${i} - 1) * 3")
            list(SUBLIST relocations_${code} ${at} 3 relocation)
            list(GET relocation 0 offset)
            list(GET relocation 1 symbol)
            math(EXPR offset "0x${offset}")
            if(symbol MATCHES "^__stack_chk_fail" AND offset GREATER_EQUAL start
                    AND (offset LESS end OR size EQUAL 0))
                return()
            endif()
        endforeach()
    endif()
    message(FATAL_ERROR "package: ${problem}")
endfunction()
if(NOT CPACK_RANK5_KIND STREQUAL "wasm")
    set(object "${CPACK_RANK5_BINARY_DIR}/CMakeFiles/rank5.dir/src/rank5.cpp.o")
    if(NOT EXISTS "${object}")
        string(APPEND object bj)
    endif()
    rank5_check_canary("${object}")
endif()

# A dynamic program runs with the system's glibc: the newest glibc version
# whose symbols it needs is the oldest glibc it runs with, which data/targets
# gives and the README tells.
if(CPACK_RANK5_KIND STREQUAL "dynamic")
    execute_process(COMMAND "${CPACK_RANK5_OBJDUMP}" -p "${CPACK_RANK5_BINARY_DIR}/rank5"
        OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "GLIBC_[0-9]+\\.[0-9]+" needs "${headers}")
    list(TRANSFORM needs REPLACE "^GLIBC_" "")
    list(SORT needs COMPARE NATURAL ORDER DESCENDING)
    list(GET needs 0 glibc)
    if(NOT glibc STREQUAL CPACK_RANK5_GLIBC)
        message(FATAL_ERROR "package: the program needs glibc ${glibc}, but data/targets says "
            "${CPACK_RANK5_TARGET} needs ${CPACK_RANK5_GLIBC}")
    endif()
endif()

# rank5_notices(PROGRAM): the notices of what the link put into PROGRAM, as
# packaged, which release/components.mjs writes from the map that the link
# wrote, naming the source carried, into the folder notices_dir: NOTICES,
# copyright (in Debian's machine-readable format) and rank5-components.json,
# for the bill of materials, with the Windows README or the RPM's
# changelog; and program_licence and program_built_using, set to the
# program's licence and the .deb's Built-Using.
set(notices_dir "${CPACK_RANK5_BINARY_DIR}/notices")
function(rank5_notices program)
    file(REMOVE_RECURSE "${notices_dir}")
    file(MAKE_DIRECTORY "${notices_dir}")
    execute_process(
        COMMAND "${CPACK_RANK5_NODE}" "${source}/release/components.mjs" "${CPACK_RANK5_TARGET}"
            "${version}" "${CPACK_RANK5_LINK_MAP}" "${program}" "${artifact_carried}" "${notices_dir}"
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "package: release/components.mjs could not write the notices")
    endif()
    foreach(value licence built-using)
        file(STRINGS "${notices_dir}/${value}" text LIMIT_COUNT 1)
        string(REPLACE "-" "_" variable "${value}")
        set(program_${variable} "${text}" PARENT_SCOPE)
    endforeach()
endfunction()

# rank5_set_modes(TREE [PROGRAM...]): the modes of a tree as packaged,
# whatever the umask: directories 0755, files 0644, each PROGRAM 0755.
function(rank5_set_modes tree)
    file(CHMOD_RECURSE "${tree}"
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
            WORLD_READ WORLD_EXECUTE)
    foreach(program IN LISTS ARGN)
        file(CHMOD "${program}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
            GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endforeach()
endfunction()

# rank5_set_times(TREE): every file and folder in TREE, and TREE itself,
# dated the source date.
function(rank5_set_times tree)
    execute_process(COMMAND find "${tree}" -exec touch -h -d "@${epoch}" {} +
        COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# gzip_into(FROM TO): FROM compressed into TO, with no name or time stored.
function(gzip_into from to)
    execute_process(COMMAND gzip -9nc "${from}" OUTPUT_FILE "${to}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()

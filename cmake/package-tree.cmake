# What the packaging scripts run by cpack share (make-linux.cmake with
# make-deb.cmake and make-rpm.cmake, and make-zip.cmake): the checks before
# anything is packaged, what is linked into the program, and how trees are
# set for packing. The tools they run
# (strip, dpkg-deb, rpmbuild, cmake -E tar) stamp what they write with
# SOURCE_DATE_EPOCH, so it is the source date in their environment.
include(${CMAKE_CURRENT_LIST_DIR}/release.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/notices.cmake)
set(source "${CPACK_RANK5_SOURCE_DIR}")
# version is the artifacts' (VERSION~snapshot between releases), and name
# that of the target's archive and of the folder inside it.
rank5_release("${source}" "${CPACK_PACKAGE_VERSION}" version epoch)
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
set(name "rank5-${version}-${CPACK_RANK5_TARGET}")

# What is linked into the program, for its notices, the packages' fields and
# the release's bill of materials (cmake/notices.cmake).
set(wasm OFF)
if(CPACK_RANK5_KIND STREQUAL "wasm")
    set(wasm ON)
endif()
rank5_components(components "${CPACK_RANK5_LINK_MAP}" "${source}" "${CPACK_RANK5_TARGET}"
    "${version}" ${wasm})
# The complete sources that the release carries for the program, for
# dist/run: "PACKAGE FILE SOURCE VERSION" lines.
set(carried "")
string(JSON count LENGTH "${components}" components)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON package ERROR_VARIABLE none GET "${components}" components ${i} carried)
    if(NOT none)
        string(JSON file GET "${components}" components ${i} source-file)
        string(JSON from GET "${components}" components ${i} source)
        string(JSON at GET "${components}" components ${i} version)
        string(APPEND carried "${package} ${file} ${from} ${at}\n")
    endif()
endforeach()
file(WRITE "${CPACK_RANK5_BINARY_DIR}/rank5-carried" "${carried}")

# Every Linux and Windows program released has a stack canary, which main
# (with its two arrays) must check. That is read from the relocations in
# main's object, which name the check on every target: a MIPS program calls
# it through the GOT, where a disassembly of the program could not name it.
if(NOT CPACK_RANK5_KIND STREQUAL "wasm")
    set(object "${CPACK_RANK5_BINARY_DIR}/CMakeFiles/rank5.dir/src/rank5.cpp.o")
    if(NOT EXISTS "${object}")
        string(APPEND object bj)
    endif()
    set(code "")
    foreach(symbol main _main)
        execute_process(COMMAND "${CPACK_RANK5_OBJDUMP}" -dr "--disassemble=${symbol}" "${object}"
            OUTPUT_VARIABLE disassembly COMMAND_ERROR_IS_FATAL ANY)
        string(APPEND code "${disassembly}")
    endforeach()
    if(NOT code MATCHES "__stack_chk_fail")
        message(FATAL_ERROR "package: main in ${object} does not check a stack canary: "
            "build with RANK5_HARDENING on")
    endif()
endif()

# A dynamic program runs with the system's glibc: the newest glibc version
# whose symbols it needs is the oldest glibc it runs with, which dist/targets
# gives and the README tells.
if(CPACK_RANK5_KIND STREQUAL "dynamic")
    execute_process(COMMAND "${CPACK_RANK5_OBJDUMP}" -p "${CPACK_RANK5_BINARY_DIR}/rank5"
        OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "GLIBC_[0-9]+\\.[0-9]+" needs "${headers}")
    list(TRANSFORM needs REPLACE "^GLIBC_" "")
    list(SORT needs COMPARE NATURAL ORDER DESCENDING)
    list(GET needs 0 glibc)
    if(NOT glibc STREQUAL CPACK_RANK5_GLIBC)
        message(FATAL_ERROR "package: the program needs glibc ${glibc}, but dist/targets says "
            "${CPACK_RANK5_TARGET} needs ${CPACK_RANK5_GLIBC}")
    endif()
    string(JSON components SET "${components}" glibc "\"${glibc}\"")
endif()
string(JSON components SET "${components}" kind "\"${CPACK_RANK5_KIND}\"")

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

# The toolchain of a release target: RANK5_TARGET names its line in
# data/targets, whose compiler, triplet, multiarch and libc columns say what
# builds it. The target preset names this file and sets RANK5_TARGET; by hand,
#   cmake -S . -B build/NAME --toolchain cmake/toolchains/target.cmake -DRANK5_TARGET=NAME
if(NOT RANK5_TARGET)
    message(FATAL_ERROR "cmake/toolchains/target.cmake needs RANK5_TARGET, a name in data/targets")
endif()
# The checks that CMake compiles in projects of their own read this file too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RANK5_TARGET)
include(${CMAKE_CURRENT_LIST_DIR}/../targets.cmake)
rank5_target_fact(rank5_kind "${RANK5_TARGET}" kind)
rank5_target_fact(rank5_compiler_name "${RANK5_TARGET}" compiler)
rank5_target_fact(rank5_triple "${RANK5_TARGET}" triplet)
rank5_target_fact(rank5_multiarch "${RANK5_TARGET}" multiarch)
rank5_target_fact(rank5_libc "${RANK5_TARGET}" libc)
rank5_target_fact(rank5_deb "${RANK5_TARGET}" deb)
if(rank5_kind STREQUAL "wasm")
    include(${CMAKE_CURRENT_LIST_DIR}/wasi.cmake)
else()
    include(${CMAKE_CURRENT_LIST_DIR}/gcc.cmake)
endif()

# Libraries and headers come from the target's tree only; programs run here.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# WASI (preview1) with Debian's clang, its WebAssembly C and C++ libraries,
# and LLVM's strip for the release archive, for cmake/toolchains/target.cmake:
# rank5_compiler_name is the compiler and rank5_triple the triplet it builds
# for. The C++ library there is built without exceptions; the program throws
# none.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/..)  # for Platform/WASI.cmake
set(CMAKE_CXX_COMPILER_TARGET ${rank5_triple})
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)
# The stack goes first in memory, below the data, as Rust's wasm targets put
# it: a program that overflows it then traps, instead of writing over the C
# library's data. Its size is wasm-ld's default, said here; release/check
# checks that the stack is first and that no function's frame takes more
# than a quarter of it (wasm_stack, release/lib.sh).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--stack-first -Wl,-z,stack-size=65536")

# What is missing stops the configure here, before CMake caches a stand-in.
find_program(rank5_compiler ${rank5_compiler_name} NO_CACHE)
find_program(rank5_strip NAMES llvm-strip llvm-strip-14 NO_CACHE)
if(NOT rank5_compiler OR NOT rank5_strip)
    message(FATAL_ERROR "${rank5_compiler_name} or llvm-strip was not found: "
        "install the target's packages, which data/targets names")
endif()
set(CMAKE_CXX_COMPILER ${rank5_compiler})
set(CMAKE_STRIP ${rank5_strip})

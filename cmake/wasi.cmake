# Builds rank5.wasm for WASI (preview1) with Debian's clang and its WebAssembly
# libraries (packages wasi-libc, libc++-dev-wasm32, libc++abi-dev-wasm32 and
# libclang-rt-dev-wasm32, or the same with the clang version in their names),
# and LLVM's strip for the release archive (package llvm-14).
# The C++ library there is built without exceptions; the program throws none.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})  # for Platform/WASI.cmake
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
find_program(CMAKE_STRIP NAMES llvm-strip llvm-strip-14)

# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 toolchain
# (package g++-mingw-w64-x86-64-posix).
set(rank5_triple x86_64-w64-mingw32)
set(rank5_compiler_suffix -posix)
include(${CMAKE_CURRENT_LIST_DIR}/cross-gcc.cmake)

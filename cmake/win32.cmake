# Cross-compiles for 32-bit Windows with Debian's MinGW-w64 toolchain
# (package g++-mingw-w64-i686-posix).
set(rank5_triple i686-w64-mingw32)
set(rank5_compiler_suffix -posix)
include(${CMAKE_CURRENT_LIST_DIR}/cross-gcc.cmake)

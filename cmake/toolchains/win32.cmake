# 32-bit Windows, with MinGW-w64 (Debian GCC; packages in dist/targets).
set(rank5_triple i686-w64-mingw32)
set(rank5_compiler_suffix -posix)
include(${CMAKE_CURRENT_LIST_DIR}/cross-gcc.cmake)

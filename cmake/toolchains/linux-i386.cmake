# Linux on 32-bit x86 (Debian GCC; packages in dist/targets).
set(rank5_triple i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross-gcc.cmake)

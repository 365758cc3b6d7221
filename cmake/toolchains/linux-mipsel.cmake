# Linux on 32-bit little-endian MIPS (Debian GCC; packages in dist/targets).
set(rank5_triple mipsel-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross-gcc.cmake)

# Linux on 64-bit little-endian POWER (Debian GCC; packages in dist/targets).
set(rank5_triple powerpc64le-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross-gcc.cmake)

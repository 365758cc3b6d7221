# Linux on 64-bit little-endian MIPS (Debian GCC; packages in dist/targets).
set(rank5_triple mips64el-linux-gnuabi64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-gcc.cmake)

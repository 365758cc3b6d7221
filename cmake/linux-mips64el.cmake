# Cross-compiles for Linux on 64-bit little-endian MIPS (Debian architecture
# mips64el) with Debian's cross compiler (g++-mips64el-linux-gnuabi64).
set(rank5_triple mips64el-linux-gnuabi64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-gcc.cmake)

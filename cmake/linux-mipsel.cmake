# Cross-compiles for Linux on 32-bit little-endian MIPS (Debian architecture
# mipsel) with Debian's cross compiler (package g++-mipsel-linux-gnu).
set(rank5_triple mipsel-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross-gcc.cmake)

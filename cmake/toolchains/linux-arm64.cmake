# Linux on 64-bit ARM (Debian GCC; packages in dist/targets).
set(rank5_triple aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross-gcc.cmake)

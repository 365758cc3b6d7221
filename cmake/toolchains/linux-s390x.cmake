# Linux on IBM Z (big-endian) (Debian GCC; packages in dist/targets).
set(rank5_triple s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross-gcc.cmake)

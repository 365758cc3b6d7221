# Linux on 32-bit ARM, ARMv5TE with soft float (Debian GCC; packages in dist/targets).
set(rank5_triple arm-linux-gnueabi)
include(${CMAKE_CURRENT_LIST_DIR}/cross-gcc.cmake)

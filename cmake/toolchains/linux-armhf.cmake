# Linux on 32-bit ARM, ARMv7 with hard float (Debian GCC; packages in dist/targets).
set(rank5_triple arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/cross-gcc.cmake)

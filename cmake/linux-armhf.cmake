# Cross-compiles for Linux on 32-bit ARM, ARMv7 with hard float (Debian
# architecture armhf), with Debian's cross compiler (g++-arm-linux-gnueabihf).
set(rank5_triple arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/cross-gcc.cmake)

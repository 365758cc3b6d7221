# Cross-compiles for Linux on 32-bit ARM, ARMv5TE with soft float (Debian
# architecture armel), with Debian's cross compiler (g++-arm-linux-gnueabi).
set(rank5_triple arm-linux-gnueabi)
include(${CMAKE_CURRENT_LIST_DIR}/cross-gcc.cmake)

# Cross-compiles for Linux on 64-bit ARM (Debian architecture arm64) with
# Debian's cross compiler (package g++-aarch64-linux-gnu).
set(rank5_triple aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross-gcc.cmake)

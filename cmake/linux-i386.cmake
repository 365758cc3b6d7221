# Cross-compiles for Linux on 32-bit x86 (Debian architecture i386) with
# Debian's cross compiler (package g++-i686-linux-gnu).
set(rank5_triple i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross-gcc.cmake)

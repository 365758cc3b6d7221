# Cross-compiles for Linux on 64-bit little-endian POWER (Debian architecture
# ppc64el) with Debian's cross compiler (package g++-powerpc64le-linux-gnu).
set(rank5_triple powerpc64le-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross-gcc.cmake)

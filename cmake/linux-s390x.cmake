# Cross-compiles for Linux on IBM Z (big-endian; Debian architecture s390x)
# with Debian's cross compiler (package g++-s390x-linux-gnu).
set(rank5_triple s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross-gcc.cmake)

# Linux on 64-bit x86 (Debian GCC; packages in dist/targets): the native
# compiler on amd64, a cross compiler elsewhere.
set(rank5_triple x86_64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross-gcc.cmake)

# Linux on 64-bit RISC-V (Debian GCC; packages in dist/targets).
set(rank5_triple riscv64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross-gcc.cmake)

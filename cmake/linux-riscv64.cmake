# Cross-compiles for Linux on 64-bit RISC-V (Debian architecture riscv64)
# with Debian's cross compiler (package g++-riscv64-linux-gnu).
set(rank5_triple riscv64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross-gcc.cmake)

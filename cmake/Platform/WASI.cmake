# The WASI platform, for cmake/toolchains/wasi.cmake: CMake 3.25 does not know it.
# Programs are WebAssembly modules, linked statically.
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
set_property(GLOBAL PROPERTY TARGET_SUPPORTS_SHARED_LIBS FALSE)

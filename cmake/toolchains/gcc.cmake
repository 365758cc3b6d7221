# A Debian GCC toolchain, for cmake/toolchains/target.cmake: rank5_triple is
# the GNU triplet that names the compiler's tree under /usr, and
# rank5_compiler_name the compiler; the system and the processor follow from
# the triplet.
if(rank5_triple MATCHES "-mingw32$")
    set(CMAKE_SYSTEM_NAME Windows)
else()
    set(CMAKE_SYSTEM_NAME Linux)
endif()
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR "${rank5_triple}")
# A missing compiler stops the configure here, before CMake goes on to find
# and cache this machine's own strip and objdump in its place.
find_program(rank5_compiler ${rank5_compiler_name} NO_CACHE)
if(NOT rank5_compiler)
    message(FATAL_ERROR "${rank5_compiler_name} was not found: "
        "install the target's packages, which dist/targets names")
endif()
set(CMAKE_CXX_COMPILER ${rank5_compiler})
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    set(CMAKE_RC_COMPILER ${rank5_triple}-windres)
endif()

# The multiarch triplet, by which the packaging names the target's
# architecture as Debian and RPM do.
set(CMAKE_LIBRARY_ARCHITECTURE ${rank5_triple})

# Libraries and headers come from the target's tree only; programs run here.
set(CMAKE_FIND_ROOT_PATH /usr/${rank5_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

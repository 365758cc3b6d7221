# A Debian GCC toolchain, for cmake/toolchains/target.cmake: rank5_triple is
# the GNU triplet that names the compiler's tree under /usr,
# rank5_compiler_name the compiler, and rank5_multiarch the multiarch triplet
# of the Debian C library to build against instead of the compiler's own
# (- for its own); the system and the processor follow from the triplet.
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
        "install the target's packages, which data/targets names")
endif()
set(CMAKE_CXX_COMPILER ${rank5_compiler})
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    set(CMAKE_RC_COMPILER ${rank5_triple}-windres)
endif()

# The multiarch triplet, by which the packaging names the target's
# architecture as Debian and RPM do.
set(CMAKE_LIBRARY_ARCHITECTURE ${rank5_triple})

# The target's own tree, where libraries and headers are looked for.
set(CMAKE_FIND_ROOT_PATH /usr/${rank5_triple})

# Debian's cross compilers come with a C library of their own under
# /usr/TRIPLET, built from another version of glibc than the one Debian's
# multiarch libc6-dev:ARCH installs under /usr/include/MULTIARCH and
# /usr/lib/MULTIARCH. To build against the multiarch one, its headers take
# the place of /usr/TRIPLET/include in the compiler's own search list, in
# the same order, and its start files and libraries come first at the link.
if(NOT rank5_multiarch STREQUAL "-")
    if(NOT EXISTS /usr/lib/${rank5_multiarch}/libc.a)
        message(FATAL_ERROR "/usr/lib/${rank5_multiarch}/libc.a was not found: "
            "install the target's packages, which data/targets names")
    endif()
    execute_process(COMMAND ${rank5_compiler} -xc++ -E -v - INPUT_FILE /dev/null
        OUTPUT_QUIET ERROR_VARIABLE verbose COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE ".*#include <...> search starts here:\n(.*)\nEnd of search list.*" "\\1"
        search "${verbose}")
    string(REGEX MATCHALL "[^\n]+" search "${search}")
    set(rank5_include_flags -nostdinc)
    foreach(dir IN LISTS search)
        string(STRIP "${dir}" dir)
        file(REAL_PATH "${dir}" dir)
        if(NOT dir STREQUAL "/usr/${rank5_triple}/include")
            list(APPEND rank5_include_flags -isystem ${dir})
        endif()
    endforeach()
    if(NOT "/usr/include/${rank5_multiarch}" IN_LIST rank5_include_flags)
        message(FATAL_ERROR "${rank5_compiler_name} does not search /usr/include/${rank5_multiarch}")
    endif()
    list(JOIN rank5_include_flags " " CMAKE_CXX_FLAGS_INIT)
    set(CMAKE_EXE_LINKER_FLAGS_INIT "-B/usr/lib/${rank5_multiarch}/ -L/usr/lib/${rank5_multiarch}")
endif()

# A Debian GCC toolchain, for cmake/toolchains/target.cmake: rank5_triple is
# the GNU triplet that names the compiler's tree under /usr,
# rank5_compiler_name the compiler, rank5_multiarch the multiarch triplet of
# the Debian C library to build against instead of the compiler's own (- for
# its own), rank5_libc its version and rank5_deb the architecture's Debian
# name; the system and the processor follow from the triplet.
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

# The C library is Debian's libc6-dev:ARCH of the version that data/targets
# names, fetched by that version into the build folder (cmake/fetch.cmake),
# in place of the compiler's own or any installed one: its headers come
# after the compiler's own (C++'s and GCC's) in the search list, and before
# the system's, which remain for the kernel's headers; its start files and
# libraries come first at the link. The checks that CMake compiles in
# projects of their own use the same copy.
if(NOT rank5_libc STREQUAL "-")
    if(NOT RANK5_LIBC_ROOT)
        include(${CMAKE_CURRENT_LIST_DIR}/../fetch.cmake)
        rank5_fetch_debs(root "${CMAKE_BINARY_DIR}/libc" "libc6-dev:${rank5_deb}=${rank5_libc}")
        # Set as a plain variable too: an empty RANK5_LIBC_ROOT given on the
        # command line (as the target preset gives it, from an environment
        # that has none) hides the cache entry until the next pass.
        set(RANK5_LIBC_ROOT "${root}" CACHE INTERNAL "The C library's package, as fetched")
        set(RANK5_LIBC_ROOT "${root}")
    endif()
    list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RANK5_LIBC_ROOT)
    set(rank5_libc_lib "${RANK5_LIBC_ROOT}/usr/lib/${rank5_multiarch}")
    if(NOT EXISTS "${rank5_libc_lib}/libc.a")
        message(FATAL_ERROR "${rank5_libc_lib}/libc.a was not found: the fetched libc6-dev:${rank5_deb} "
            "has no ${rank5_multiarch} C library")
    endif()
    execute_process(COMMAND ${rank5_compiler} -xc++ -E -v - INPUT_FILE /dev/null
        OUTPUT_QUIET ERROR_VARIABLE verbose COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE ".*#include <...> search starts here:\n(.*)\nEnd of search list.*" "\\1"
        search "${verbose}")
    string(REGEX MATCHALL "[^\n]+" search "${search}")
    set(own "")
    set(system "")
    foreach(dir IN LISTS search)
        string(STRIP "${dir}" dir)
        file(REAL_PATH "${dir}" dir)
        if(dir MATCHES "/c\\+\\+/|^/usr/lib/gcc")
            list(APPEND own "-isystem \"${dir}\"")
        elseif(NOT dir STREQUAL "/usr/local/include")
            list(APPEND system "-isystem \"${dir}\"")
        endif()
    endforeach()
    set(libc "-isystem \"${RANK5_LIBC_ROOT}/usr/include/${rank5_multiarch}\"" "-isystem \"${RANK5_LIBC_ROOT}/usr/include\"")
    list(JOIN own " " own)
    list(JOIN libc " " libc)
    list(JOIN system " " system)
    set(CMAKE_CXX_FLAGS_INIT "-nostdinc ${own} ${libc} ${system}")
    set(CMAKE_EXE_LINKER_FLAGS_INIT "-B\"${rank5_libc_lib}/\" -L\"${rank5_libc_lib}\"")
    # Its shared objects are not fetched: it links statically alone. So the
    # checks of the compiler that CMake makes compile without linking; the
    # project's own probes, which must link, say so.
    set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
endif()

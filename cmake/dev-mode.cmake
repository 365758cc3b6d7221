# What only developers need besides the test suite: sanitizers, lint and the
# formatting targets. The presets turn it on with RANK5_DEVELOPER_MODE.

option(RANK5_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(RANK5_LINT "Check the sources with clang-tidy and cppcheck as they are compiled" OFF)
set(RANK5_STDLIB "" CACHE STRING
    "C++ library to build the program against, as clang's -stdlib= names it (empty: the compiler's own)")

# Only the program changes library: the suite drives it from outside, and
# links Debian's GoogleTest, which is built for the compiler's own.
if(RANK5_STDLIB)
    target_compile_options(rank5 PRIVATE -stdlib=${RANK5_STDLIB})
    target_link_options(rank5 PRIVATE -stdlib=${RANK5_STDLIB})
endif()

if(RANK5_SANITIZE)
    if(RANK5_LINKED_STATICALLY)
        message(FATAL_ERROR "RANK5_SANITIZE needs the dynamic runtime: configure with -DRANK5_STATIC=OFF")
    endif()
    set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
    target_compile_options(rank5_options INTERFACE ${sanitizers} -fno-omit-frame-pointer)
    target_link_options(rank5_options INTERFACE ${sanitizers})
endif()

if(RANK5_LINT)
    rank5_find_tool(RANK5_CLANG_TIDY clang-tidy)
    rank5_find_tool(RANK5_CPPCHECK cppcheck)
    # clang-tidy reads .clang-tidy. cppcheck is told that it knows the standard
    # headers itself, and that table rows read only inside GoogleTest's TEST_P
    # and INSTANTIATE_TEST_SUITE_P macros, which it cannot see through, are used.
    set_target_properties(rank5 rank5_tests PROPERTIES
        CXX_CLANG_TIDY "${RANK5_CLANG_TIDY};--quiet"
        CXX_CPPCHECK "${RANK5_CPPCHECK};--enable=warning,style,performance,portability;--std=c++17;--library=googletest;--inline-suppr;--quiet;--error-exitcode=1;--suppress=missingIncludeSystem;--suppress=unusedStructMember:*/tests/*")
endif()

# format rewrites the sources as .clang-format says; format-check fails when
# one is not formatted so. clang-format is looked for when they run, so it may
# be installed after the build folder was configured.
set(format_script "${PROJECT_SOURCE_DIR}/cmake/clang-format.cmake")
add_custom_target(format
    COMMAND "${CMAKE_COMMAND}" -D MODE=fix -P "${format_script}"
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" VERBATIM)
add_custom_target(format-check
    COMMAND "${CMAKE_COMMAND}" -D MODE=check -P "${format_script}"
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" VERBATIM)

# manpage-check lints the manual page with mandoc, which is looked for when it
# runs.
add_custom_target(manpage-check
    COMMAND mandoc -Tlint -W warning "${PROJECT_SOURCE_DIR}/src/rank5.1" VERBATIM)

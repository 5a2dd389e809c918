option(TAMSEL_BUILD_TESTS "Build the unit and host tests" ON)
option(TAMSEL_BUILD_TOOLS "Build tamsel-play" ON)
option(TAMSEL_BUILD_BENCH "Build the Google Benchmark targets" ON)
option(TAMSEL_BUILD_FUZZ "Build the libFuzzer targets (clang only)" OFF)
set(TAMSEL_SANITIZE "" CACHE STRING "Comma-separated -fsanitize= list applied to every target (address,undefined / thread)")

find_program(TAMSEL_CCACHE ccache)
if(TAMSEL_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER "${TAMSEL_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${TAMSEL_CCACHE}")
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "" FORCE)
endif()

if(TAMSEL_SANITIZE)
    add_compile_options(-fsanitize=${TAMSEL_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=${TAMSEL_SANITIZE})
endif()

if(TAMSEL_BUILD_FUZZ)
    # The ignore list is no header: its hash in every command line makes a change of it
    # rebuild everything (and miss ccache).
    set(TAMSEL_COVERAGE_IGNORELIST "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/coverage-ignorelist.txt")
    file(MD5 "${TAMSEL_COVERAGE_IGNORELIST}" TAMSEL_COVERAGE_IGNORELIST_MD5)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TAMSEL_COVERAGE_IGNORELIST}")
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        "-fsanitize-coverage-ignorelist=${TAMSEL_COVERAGE_IGNORELIST}"
                        "-DTAMSEL_COVERAGE_IGNORELIST_MD5=${TAMSEL_COVERAGE_IGNORELIST_MD5}")
    add_link_options(-fsanitize=address,undefined)
endif()

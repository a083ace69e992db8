# A cross-built teller cannot run the suite's own binary: the suite is built
# for this machine, in a build of its own, and starts teller under the
# toolchain's emulator. Its tests join this build's, so that ctest runs them.
# Without an emulator there is nothing to run teller with, as in a cross build
# by Debian's tools: the suite is left out, and ctest finds no tests.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    message(STATUS "teller: the suite is left out: a cross build runs it under an emulator, and CMAKE_CROSSCOMPILING_EMULATOR is not set")
    return()
endif()
include(ExternalProject)
set(native_tests "${CMAKE_BINARY_DIR}/native-tests")
ExternalProject_Add(native_tests
    SOURCE_DIR "${PROJECT_SOURCE_DIR}/tests"
    BINARY_DIR "${native_tests}"
    CMAKE_CACHE_ARGS
        "-DTELLER_PROGRAM:FILEPATH=$<TARGET_FILE:teller>"
        "-DTELLER_LAUNCHER:STRING=${CMAKE_CROSSCOMPILING_EMULATOR}"
        "-DTELLER_CRLF:BOOL=${WIN32}"
        "-DTELLER_OWN_FLAGS:BOOL=${TELLER_OWN_FLAGS}"
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    DEPENDS teller)
file(WRITE "${CMAKE_BINARY_DIR}/native-tests.cmake" "include(\"${native_tests}/CTestTestfile.cmake\" OPTIONAL)\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${CMAKE_BINARY_DIR}/native-tests.cmake")

# Warnings, hardening, dead-code removal and the static link, each option
# checked against this toolchain before it is used: the ELF and GNU ld options
# that Linux takes are unknown to the linkers of Windows and macOS. An option
# that passes only with a warning ("-z pack-relative-relocs ignored") counts as
# unknown, so that no build prints a linker warning.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckCXXSourceRuns)
include(CheckPIESupported)

set(teller_link_failures FAIL_REGEX "[Ww]arning" "[Uu]nrecogni[sz]ed" "[Uu]nknown" "[Ii]gnored")

# Sets `result` to the options of ARGN that this toolchain takes without a
# word, as compile or as link options (`kind` COMPILE or LINK). The others
# are named in one status line at the end.
function(teller_known_options result kind)
    set(known "")
    foreach(option IN LISTS ARGN)
        string(MAKE_C_IDENTIFIER "TELLER_${kind}S_${option}" known_var)
        if(kind STREQUAL "COMPILE")
            check_cxx_compiler_flag("${option}" ${known_var})
        else()
            set(CMAKE_REQUIRED_LINK_OPTIONS "${option}")
            set(CMAKE_REQUIRED_QUIET ON)
            check_cxx_source_compiles("int main() { return 0; }" ${known_var} ${teller_link_failures})
        endif()
        if(${known_var})
            list(APPEND known "${option}")
        else()
            string(REGEX REPLACE "^LINKER:" "" shown "${option}")
            string(REPLACE "," " " shown "${shown}")
            set_property(GLOBAL APPEND PROPERTY TELLER_LEFT_OUT "${shown}")
        endif()
    endforeach()
    set(${result} "${known}" PARENT_SCOPE)
endfunction()

# A static link keeps the C++ runtime from being bound at every start. On ELF
# it is a static PIE, which keeps address-space randomisation; a PE image is
# relocatable anyway. The ELF check runs what it links (under the emulator when
# cross-building), as a sanitizer runtime links statically but then crashes.
# Sets `result` to the options, and `why` to the reason when there are none.
function(teller_static_link_options result why)
    if(WIN32)
        teller_known_options(static LINK -static)
    elseif(NOT CMAKE_CROSSCOMPILING OR CMAKE_CROSSCOMPILING_EMULATOR)
        teller_known_options(packed LINK LINKER:-z,pack-relative-relocs)
        set(CMAKE_REQUIRED_FLAGS -fPIE)
        set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie ${packed})
        set(CMAKE_REQUIRED_QUIET ON)
        check_cxx_source_runs([[
            #include <iostream>
            int main() { std::cout << 1.5; return std::cout.flush() ? 0 : 1; }
        ]] TELLER_STATIC_PIE_RUNS)
        # A check that could not run its program (no emulator, one that does
        # not start) says FAILED_TO_RUN, which if() would take for true.
        if(TELLER_STATIC_PIE_RUNS STREQUAL "1")
            set(static -static-pie ${packed})
        elseif(TELLER_STATIC_PIE_RUNS STREQUAL "FAILED_TO_RUN")
            set(reason "the emulator (${CMAKE_CROSSCOMPILING_EMULATOR}) could not start a static PIE to check it")
        else()
            set(reason "a static PIE does not build, or does not run, with these flags")
        endif()
    else()
        set(reason "a cross build without an emulator cannot check that a static PIE runs")
    endif()
    if(WIN32 AND NOT static)
        set(reason "this toolchain cannot link statically")
    endif()
    set(${result} "${static}" PARENT_SCOPE)
    set(${why} "${reason}" PARENT_SCOPE)
endfunction()

# _FORTIFY_SOURCE=2 where the build optimises, unless the compiler or the
# flags define a level already: a distribution's g++ may set 3 by itself, a
# packager may pass it, and a second definition would only warn and lower it.
function(teller_fortify target)
    set(CMAKE_REQUIRED_FLAGS -O2)
    set(CMAKE_REQUIRED_QUIET ON)
    check_cxx_source_compiles([[
        #ifdef _FORTIFY_SOURCE
        #error the toolchain fortifies already
        #endif
        int main() { return 0; }
    ]] TELLER_FORTIFY_UNSET)
    if(TELLER_FORTIFY_UNSET)
        target_compile_definitions(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
    else()
        message(STATUS "teller: the toolchain's flags set _FORTIFY_SOURCE, and the build keeps their level")
    endif()
endfunction()

function(teller_use_toolchain_options target)
    target_compile_options(${target} PRIVATE
        $<$<CXX_COMPILER_ID:GNU,Clang,AppleClang>:-Wall -Wextra -Wpedantic>
        $<$<CXX_COMPILER_ID:MSVC>:/W4>)

    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        # The hardening that Debian gives its packages. Fortification needs the
        # optimiser; mingw-w64 needs the stack protector at the link as well, for
        # its runtime. Sections that nothing uses are dropped at the link.
        teller_known_options(compile COMPILE -fstack-protector-strong -ffunction-sections -fdata-sections)
        target_compile_options(${target} PRIVATE ${compile})
        teller_fortify(${target})
        teller_known_options(link LINK
            -fstack-protector-strong LINKER:-z,relro LINKER:-z,now LINKER:-z,noexecstack LINKER:--gc-sections)
        target_link_options(${target} PRIVATE ${link})
    endif()
    if(WIN32)
        # A PE header holds the time of the link unless told not to; without
        # it, the same source gives the same teller.exe.
        teller_known_options(untimed LINK LINKER:--no-insert-timestamp)
        target_link_options(${target} PRIVATE ${untimed})
    endif()

    if(TELLER_STATIC)
        teller_static_link_options(static why)
    endif()
    if(static)
        target_link_options(${target} PRIVATE ${static})
        list(JOIN static " " shown)
        message(STATUS "teller: linking statically: ${shown}")
    else()
        if(TELLER_STATIC)
            message(STATUS "teller: ${why}; linking dynamically")
        else()
            message(STATUS "teller: linking dynamically, as TELLER_STATIC is OFF")
        endif()
        # Only a dynamic link may get -pie from CMake: after -static-pie it would undo it.
        check_pie_supported(LANGUAGES CXX)
    endif()

    get_property(left_out GLOBAL PROPERTY TELLER_LEFT_OUT)
    if(left_out)
        list(JOIN left_out ", " left_out)
        message(STATUS "teller: this toolchain lacks, so the build goes without: ${left_out}")
    endif()
endfunction()

# Warnings, hardening, the static link and its dead-code removal, each option
# checked against this toolchain before it is used: the ELF and GNU ld options
# that Linux takes are unknown to the linkers of Windows and macOS. An option
# that passes only with a warning ("-z pack-relative-relocs ignored") counts as
# unknown, so that no build prints a linker warning.
#
# The warnings and the hardening are for a build from source. A distribution
# gives its own flags and sets TELLER_OWN_FLAGS to OFF: then whoever builds
# decides them all, and can take away any of them.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckCXXSourceRuns)
include(CheckPIESupported)

set(teller_link_failures FAIL_REGEX "[Ww]arning" "[Uu]nrecogni[sz]ed" "[Uu]nknown" "[Ii]gnored")

# A probe's answer holds for the compiler, the flags and the options it was
# asked with, and for the probe itself. When any of them differs from the last
# configure's, this module's code included, every answer is forgotten and
# asked again, so that a reconfigure gives what a fresh one does.
function(teller_forget_stale_probes)
    file(READ "${CMAKE_CURRENT_FUNCTION_LIST_FILE}" asked)
    foreach(input IN ITEMS CMAKE_CXX_COMPILER CMAKE_CXX_COMPILER_ARG1 CMAKE_CXX_COMPILER_VERSION
            CMAKE_CXX_COMPILER_TARGET CMAKE_SYSROOT CMAKE_CXX_FLAGS CMAKE_EXE_LINKER_FLAGS
            CMAKE_TRY_COMPILE_CONFIGURATION CMAKE_CROSSCOMPILING_EMULATOR TELLER_STATIC TELLER_OWN_FLAGS)
        string(APPEND asked "${input}=${${input}}\n")
    endforeach()
    foreach(config IN ITEMS DEBUG RELEASE RELWITHDEBINFO MINSIZEREL)
        string(APPEND asked "${config}=${CMAKE_CXX_FLAGS_${config}} ${CMAKE_EXE_LINKER_FLAGS_${config}}\n")
    endforeach()
    string(SHA256 asked "${asked}")
    if(asked STREQUAL "${TELLER_PROBES_ASKED_WITH}")
        return()
    endif()
    get_property(cached DIRECTORY PROPERTY CACHE_VARIABLES)
    foreach(variable IN LISTS cached)
        if(variable MATCHES "^TELLER_PROBE_|^CMAKE_CXX_LINK_(NO_)?PIE_SUPPORTED$")
            unset(${variable} CACHE)
        endif()
    endforeach()
    set(TELLER_PROBES_ASKED_WITH "${asked}" CACHE INTERNAL "What the probes' cached answers were asked with")
endfunction()

# Sets `result` to the options of ARGN that this toolchain takes without a
# word, as compile or as link options (`kind` COMPILE or LINK). The others
# are named in one status line at the end.
function(teller_known_options result kind)
    set(known "")
    foreach(option IN LISTS ARGN)
        string(MAKE_C_IDENTIFIER "TELLER_PROBE_${kind}S_${option}" known_var)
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
# Sets `result` to the link options, and `why` to the reason when there are none.
function(teller_static_link_options result why)
    if(WIN32)
        teller_known_options(static LINK -static)
    elseif(NOT CMAKE_CROSSCOMPILING OR CMAKE_CROSSCOMPILING_EMULATOR)
        teller_known_options(packed LINK LINKER:-z,pack-relative-relocs)
        set(CMAKE_REQUIRED_FLAGS -fPIE)
        set(CMAKE_REQUIRED_QUIET ON)
        set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
        check_cxx_source_compiles("int main() { return 0; }" TELLER_PROBE_STATIC_PIE_LINKS ${teller_link_failures})
        set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie ${packed})
        if(TELLER_PROBE_STATIC_PIE_LINKS)
            check_cxx_source_runs([[
                #include <iostream>
                int main() { std::cout << 1.5; return std::cout.flush() ? 0 : 1; }
            ]] TELLER_PROBE_STATIC_PIE_RUNS)
        endif()
        # A check that could not run its program (no emulator, one that does
        # not start) says FAILED_TO_RUN, which if() would take for true.
        string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
        set(flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}} ${CMAKE_EXE_LINKER_FLAGS}")
        if(NOT TELLER_PROBE_STATIC_PIE_LINKS AND flags MATCHES "-fsanitize=")
            set(reason "a sanitizer's runtime (-fsanitize) does not link into a static PIE")
        elseif(NOT TELLER_PROBE_STATIC_PIE_LINKS)
            string(CONCAT reason "this toolchain links no static PIE: its linker knows no -static-pie, "
                "or a static C or C++ library (libc.a, libstdc++.a) is missing")
        elseif(TELLER_PROBE_STATIC_PIE_RUNS STREQUAL "1")
            set(static -static-pie ${packed})
        elseif(TELLER_PROBE_STATIC_PIE_RUNS STREQUAL "FAILED_TO_RUN")
            set(reason "the emulator (${CMAKE_CROSSCOMPILING_EMULATOR}) could not start a static PIE to check it")
        else()
            set(reason "a static PIE links, but does not run, with this toolchain and these flags")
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

# _FORTIFY_SOURCE=2 in each configuration that optimises, unless the compiler
# or that configuration's flags define a level already: a distribution's g++
# may set 3 by itself, a packager may pass it in CXXFLAGS or in
# CMAKE_CXX_FLAGS_RELEASE, and a second definition would only warn and lower it.
function(teller_fortify target)
    set(CMAKE_REQUIRED_QUIET ON)
    set(kept "")
    foreach(config IN ITEMS Release RelWithDebInfo MinSizeRel)
        string(TOUPPER "${config}" upper)
        set(CMAKE_REQUIRED_FLAGS "-O2 ${CMAKE_CXX_FLAGS_${upper}}")
        check_cxx_source_compiles([[
            #ifdef _FORTIFY_SOURCE
            #error the toolchain fortifies already
            #endif
            int main() { return 0; }
        ]] TELLER_PROBE_FORTIFY_UNSET_${upper})
        if(TELLER_PROBE_FORTIFY_UNSET_${upper})
            target_compile_definitions(${target} PRIVATE $<$<CONFIG:${config}>:_FORTIFY_SOURCE=2>)
        else()
            list(APPEND kept ${config})
        endif()
    endforeach()
    if(kept)
        list(JOIN kept ", " kept)
        message(STATUS "teller: the toolchain's flags set _FORTIFY_SOURCE for ${kept}, and the build keeps their level")
    endif()
endfunction()

# The hardening that Debian 13 gives its packages, less what the toolchain
# lacks: format warnings that refuse a format string that is no literal, the
# stack protector (at the link as well, which mingw-w64's runtime needs),
# stack clash protection, control-flow protection of the processor's own kind,
# fortification where the build optimises, and RELRO, immediate binding and a
# stack that does not execute.
function(teller_harden target)
    set(flow "")
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i.86)$")
        set(flow -fcf-protection)
    elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
        set(flow -mbranch-protection=standard)
    endif()
    # -Werror=format-security is refused without -Wformat, and so is asked with it.
    teller_known_options(format COMPILE -Wformat)
    if(format)
        set(CMAKE_REQUIRED_FLAGS -Wformat)
        teller_known_options(security COMPILE -Werror=format-security)
        unset(CMAKE_REQUIRED_FLAGS)
        list(APPEND format ${security})
    endif()
    teller_known_options(compile COMPILE -fstack-protector-strong -fstack-clash-protection ${flow})
    target_compile_options(${target} PRIVATE ${format} ${compile})
    teller_fortify(${target})
    teller_known_options(link LINK -fstack-protector-strong LINKER:-z,relro LINKER:-z,now LINKER:-z,noexecstack)
    target_link_options(${target} PRIVATE ${link})
endfunction()

function(teller_use_toolchain_options target)
    teller_forget_stale_probes()
    if(TELLER_OWN_FLAGS)
        target_compile_options(${target} PRIVATE
            $<$<CXX_COMPILER_ID:GNU,Clang,AppleClang>:-Wall -Wextra -Wpedantic>
            $<$<CXX_COMPILER_ID:MSVC>:/W4>)
        if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
            # A build that holds the time of its making cannot be made again.
            teller_known_options(dated COMPILE -Werror=date-time)
            target_compile_options(${target} PRIVATE ${dated})
            teller_harden(${target})
        endif()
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
    # Position-independent code where the build needs it itself: for its own
    # hardening, or for the static PIE. Otherwise the builder's flags and the
    # compiler's default decide, as they do for every other flag.
    if(static OR TELLER_OWN_FLAGS)
        set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
    if(static)
        target_link_options(${target} PRIVATE ${static})
        list(JOIN static " " shown)
        message(STATUS "teller: linking statically: ${shown}")
        # Only a static link takes all of the C++ runtime into the program, and
        # only there do the sections that nothing uses weigh. A dynamic link
        # keeps every reference: one of them may be what makes the program
        # need the C++ library it was built for.
        if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
            teller_known_options(sections COMPILE -ffunction-sections -fdata-sections)
            teller_known_options(collected LINK LINKER:--gc-sections)
            target_compile_options(${target} PRIVATE ${sections})
            target_link_options(${target} PRIVATE ${collected})
        endif()
    else()
        if(TELLER_STATIC)
            message(STATUS "teller: ${why}; linking dynamically")
        else()
            message(STATUS "teller: linking dynamically, as TELLER_STATIC is OFF")
        endif()
        # Only a dynamic link may get -pie from CMake: after -static-pie it would undo it.
        if(TELLER_OWN_FLAGS)
            check_pie_supported(LANGUAGES CXX)
        endif()
    endif()
    if(NOT TELLER_OWN_FLAGS AND static)
        message(STATUS "teller: TELLER_OWN_FLAGS is OFF: no warnings or hardening of the build's own, the flags are the builder's, but for the static PIE's")
    elseif(NOT TELLER_OWN_FLAGS)
        message(STATUS "teller: TELLER_OWN_FLAGS is OFF: no warnings, hardening or PIE of the build's own, the flags are the builder's")
    endif()

    get_property(left_out GLOBAL PROPERTY TELLER_LEFT_OUT)
    if(left_out)
        list(JOIN left_out ", " left_out)
        message(STATUS "teller: this toolchain lacks, so the build goes without: ${left_out}")
    endif()
endfunction()

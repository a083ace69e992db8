# CPack runs this on its staged install (CPACK_TEMPORARY_DIRECTORY holds /usr)
# and it builds teller_<version>_<arch>.deb with dpkg-deb, as Debian's own tools
# would: documentation where policy puts it, the fields that dpkg computes, and
# the same bytes from any folder, umask, time zone or locale.
set(root "${CPACK_TEMPORARY_DIRECTORY}")
set(source "${CPACK_TELLER_SOURCE_DIR}")
set(changelog "${source}/debian/changelog")

function(capture var)
    execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE out OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(${var} "${out}" PARENT_SCOPE)
endfunction()

capture(version dpkg-parsechangelog -l "${changelog}" -SVersion)
capture(maintainer dpkg-parsechangelog -l "${changelog}" -SMaintainer)
capture(arch dpkg --print-architecture)
if(NOT version STREQUAL CPACK_PACKAGE_VERSION)
    message(FATAL_ERROR "the changelog says ${version}, the build ${CPACK_PACKAGE_VERSION}")
endif()
# Every file carries the time of the source: that of the newest changelog
# entry, as Debian derives it, unless SOURCE_DATE_EPOCH says otherwise.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    capture(epoch dpkg-parsechangelog -l "${changelog}" -STimestamp)
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()

# The package's control files go in DEBIAN, where dpkg-shlibdeps looks for it too.
file(MAKE_DIRECTORY "${root}/DEBIAN")

# Documentation: the changelog and the manual pages compressed without a
# name or time in the gzip header, and the licence in Debian's format.
set(doc "${root}/usr/share/doc/teller")
file(MAKE_DIRECTORY "${doc}")
execute_process(COMMAND gzip -9nc "${changelog}" OUTPUT_FILE "${doc}/changelog.gz" COMMAND_ERROR_IS_FATAL ANY)
file(GLOB pages "${root}/usr/share/man/man[1-9]/*.[1-9]")
foreach(page IN LISTS pages)
    execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(READ "${source}/LICENSE" licence)
if(NOT licence MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
    message(FATAL_ERROR "LICENSE is not the MIT licence as the package expects it")
endif()
set(holder "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\n\n" "\n.\n" text "${CMAKE_MATCH_2}")
string(REGEX REPLACE "\n" "\n " text "${text}")
file(WRITE "${doc}/copyright"
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: teller\n\n"
    "Files: *\n"
    "Copyright: ${holder}\n"
    "License: MIT\n ${text}\n")

set(fields "")
if(CPACK_TELLER_STATIC_COMPILER)
    # The program holds the static C and C++ runtimes: Built-Using names the
    # source packages they came from, so that a fixed glibc leads to a rebuild.
    set(sources "")
    foreach(archive libc.a libm.a libstdc++.a libgcc.a libgcc_eh.a)
        capture(path "${CPACK_TELLER_STATIC_COMPILER}" -print-file-name=${archive})
        file(REAL_PATH "${path}" path)
        capture(owner dpkg-query --search "${path}")
        string(REGEX REPLACE "[:,].*" "" owner "${owner}")
        capture(origin dpkg-query --show [=[--showformat=${source:Package} (= ${source:Version})]=] "${owner}")
        list(APPEND sources "${origin}")
    endforeach()
    list(REMOVE_DUPLICATES sources)
    list(SORT sources)
    list(JOIN sources ", " sources)
    string(APPEND fields "Built-Using: ${sources}\n")
    configure_file("${source}/debian/teller.lintian-overrides" "${root}/usr/share/lintian/overrides/teller" COPYONLY)
else()
    # dpkg-shlibdeps works in a source package, with a debian/control, on a
    # package tree that has its DEBIAN folder.
    set(work "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps")
    file(WRITE "${work}/debian/control" "Source: teller\n\nPackage: teller\nArchitecture: any\n")
    execute_process(COMMAND dpkg-shlibdeps -O "${root}/usr/${CPACK_TELLER_PROGRAM}" WORKING_DIRECTORY "${work}"
        OUTPUT_VARIABLE depends OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE "^shlibs:Depends=" "Depends: " depends "${depends}")
    string(APPEND fields "${depends}\n")
endif()

# As dh_strip leaves a program: no compiler notes.
execute_process(COMMAND "${CPACK_TELLER_STRIP}" --remove-section=.comment --remove-section=.note
    "${root}/usr/${CPACK_TELLER_PROGRAM}" COMMAND_ERROR_IS_FATAL ANY)

# The size and checksums of what is installed, in a fixed order.
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${root}" "${root}/*")
list(FILTER entries EXCLUDE REGEX "^DEBIAN(/|$)")
list(SORT entries)
set(kib 0)
set(md5sums "")
foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${root}/${entry}" OR IS_SYMLINK "${root}/${entry}")
        math(EXPR kib "${kib} + 1")
    else()
        file(SIZE "${root}/${entry}" bytes)
        math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
        file(MD5 "${root}/${entry}" sum)
        string(APPEND md5sums "${sum}  ${entry}\n")
    endif()
endforeach()

string(REGEX REPLACE "\n" "\n " description "${CPACK_PACKAGE_DESCRIPTION}")
file(WRITE "${root}/DEBIAN/md5sums" "${md5sums}")
file(WRITE "${root}/DEBIAN/control"
    "Package: teller\n"
    "Version: ${version}\n"
    "Architecture: ${arch}\n"
    "Maintainer: ${maintainer}\n"
    "Installed-Size: ${kib}\n"
    "${fields}"
    "Section: utils\n"
    "Priority: optional\n"
    "Description: ${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n"
    " ${description}\n")
# Modes as Debian's tools give them, whatever umask the build ran under.
execute_process(COMMAND chmod -R u+rwX,go=rX "${root}" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} ${entries} DEBIAN DEBIAN/control
    DEBIAN/md5sums . WORKING_DIRECTORY "${root}" COMMAND_ERROR_IS_FATAL ANY)

set(deb "${CPACK_PACKAGE_DIRECTORY}/teller_${version}_${arch}.deb")
execute_process(COMMAND dpkg-deb --root-owner-group --build "${root}" "${deb}" COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_EXTERNAL_BUILT_PACKAGES "${deb}")

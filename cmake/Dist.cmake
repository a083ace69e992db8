# Run by the dist target: packs the tracked files of the commit checked out in
# SOURCE into a tarball, in a folder of the tarball's name, and writes
# SHA256SUMS beside it with its checksum, first, and that of the Windows zip
# ZIP, copied here under the same name, when ZIP.commit says that it was built
# from this very commit: a zip of another commit is left out, and said so.
#
# Only the commit tagged vVERSION is packed as teller-VERSION; any other is a
# snapshot, named as git describe names it from that tag
# (teller-VERSION-N-gCOMMIT), or teller-VERSION-gCOMMIT where no such tag
# comes before it: one name never stands for two contents. A work tree with
# uncommitted changes is refused, since the tarball would leave them out.
# git gives each file the commit's time, tar.umask 022 the modes 644 and 755,
# and gzip -n leaves out a name and a time: one commit gives the same bytes
# from any clone. Each refusal is one line: CMake folds a message's lines
# unless they start with a blank.
find_program(GIT git)
if(GIT)
    execute_process(COMMAND "${GIT}" -C "${SOURCE}" rev-parse --show-toplevel
        OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE no_checkout ERROR_QUIET)
endif()
file(REAL_PATH "${SOURCE}" source)
if(top)
    file(REAL_PATH "${top}" top)
endif()
if(NOT GIT OR no_checkout OR NOT top STREQUAL source)
    message(FATAL_ERROR " dist: ${SOURCE} is no git checkout of its own: a tarball is made from one, with git")
endif()
execute_process(COMMAND "${GIT}" -C "${SOURCE}" diff --name-only HEAD --
    OUTPUT_VARIABLE changed OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(changed)
    string(REPLACE "\n" ", " changed "${changed}")
    message(FATAL_ERROR " dist: the work tree has uncommitted changes, which the tarball would leave out (${changed}): commit or stash them")
endif()

execute_process(COMMAND "${GIT}" -C "${SOURCE}" rev-parse HEAD
    OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${GIT}" -C "${SOURCE}" rev-parse -q --verify "refs/tags/v${VERSION}^{commit}"
    OUTPUT_VARIABLE tagged OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
execute_process(COMMAND "${GIT}" -C "${SOURCE}" describe --tags --long --abbrev=12 --match "v${VERSION}" HEAD
    OUTPUT_VARIABLE described OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE undescribed ERROR_QUIET)
if(tagged STREQUAL head)
    set(name "teller-${VERSION}")
elseif(NOT undescribed)
    string(REGEX REPLACE "^v" "teller-" name "${described}")
else()
    string(SUBSTRING "${head}" 0 12 commit)
    set(name "teller-${VERSION}-g${commit}")
endif()

# A snapshot's debian/changelog gets an entry of its own, whose version names
# the commit as Debian names a snapshot of a native package: VERSION~gitDATE.COMMIT
# before the tag vVERSION, VERSION+gitDATE.COMMIT after it, so that only the
# tagged commit builds teller_VERSION. git archive packs it in place of the
# commit's (--add-file), with the commit's time as every other file: one
# commit still gives the same bytes from any clone.
# Runs git with the arguments in SOURCE, its output in `var`; a failure ends
# dist in one line that quotes git.
function(dist_git var)
    execute_process(COMMAND "${GIT}" -C "${SOURCE}" ${ARGN} OUTPUT_VARIABLE out OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_VARIABLE errors RESULT_VARIABLE failed)
    if(failed)
        string(REGEX REPLACE "\n.*" "" errors "${errors}")
        list(GET ARGN 0 command)
        message(FATAL_ERROR " dist: git ${command} failed: ${errors}")
    endif()
    set(${var} "${out}" PARENT_SCOPE)
endfunction()
set(added "")
set(excluded "")
execute_process(COMMAND "${GIT}" -C "${SOURCE}" show HEAD:debian/changelog
    OUTPUT_VARIABLE changelog RESULT_VARIABLE no_changelog ERROR_QUIET)
if(NOT tagged STREQUAL head AND NOT no_changelog)
    dist_git(day log -1 --date=format:%Y%m%d --format=%cd HEAD)
    dist_git(when log -1 --format=%cD HEAD)
    string(SUBSTRING "${head}" 0 12 short)
    set(after "~")
    if(NOT undescribed)
        set(after "+")
    endif()
    string(REGEX MATCH "\n -- ([^\n]*>)  " trailer "${changelog}")
    string(CONCAT entry "teller (${VERSION}${after}git${day}.${short}) UNRELEASED; urgency=medium\n\n"
        "  * Snapshot of commit ${short}.\n\n -- ${CMAKE_MATCH_1}  ${when}\n\n")
    file(WRITE snapshot/changelog "${entry}${changelog}")
    set(added "--prefix=${name}/debian/" "--add-file=${CMAKE_CURRENT_BINARY_DIR}/snapshot/changelog")
    set(excluded ":!debian/changelog")
endif()

# Written under a temporary name and then renamed, so that a failure leaves no
# tarball: of either command, as git archive that cannot read a blob ends the
# stream early, and gzip then packs what came. With --add-file, git 2.39's
# archive passes over such a blob with only an error line, and exits 0.
execute_process(COMMAND "${GIT}" -C "${SOURCE}" -c tar.umask=022 archive --format=tar ${added} "--prefix=${name}/"
        HEAD ${excluded}
    COMMAND gzip -9n OUTPUT_FILE "${name}.tar.gz.part" RESULTS_VARIABLE results ERROR_VARIABLE errors)
file(REMOVE_RECURSE snapshot)
if(NOT results STREQUAL "0;0" OR errors)
    file(REMOVE "${name}.tar.gz.part")
    string(REGEX REPLACE "\n.*" "" errors "${errors}")
    list(JOIN results ", " results)
    message(FATAL_ERROR " dist: git archive | gzip failed (exit statuses ${results}): ${errors}")
endif()
file(RENAME "${name}.tar.gz.part" "${name}.tar.gz")
set(packed "${name}.tar.gz")
file(REMOVE "${name}-win64.zip")
if(EXISTS "${ZIP}.commit")
    file(STRINGS "${ZIP}.commit" zip_commit LIMIT_COUNT 1)
endif()
if(EXISTS "${ZIP}" AND zip_commit STREQUAL head)
    file(COPY_FILE "${ZIP}" "${name}-win64.zip")
    list(APPEND packed "${name}-win64.zip")
elseif(EXISTS "${ZIP}")
    message(STATUS "teller: leaves out ${ZIP}: it was not built from this commit, ${head}, with the work tree unchanged")
endif()
set(sums "")
foreach(file IN LISTS packed)
    file(SHA256 "${file}" sum)
    string(APPEND sums "${sum}  ${file}\n")
endforeach()
file(WRITE SHA256SUMS "${sums}")
list(JOIN packed " and " shown)
message(STATUS "teller: ${shown} in ${CMAKE_CURRENT_BINARY_DIR}, with their checksums in SHA256SUMS")

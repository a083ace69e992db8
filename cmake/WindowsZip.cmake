# CPack runs this on its staged install: it packs the zip with its entries in
# the order of their names, in a folder named as the zip, so that the same
# source gives the same bytes on any file system. Beside it, ZIP.commit names
# the commit that it was built from, when that is known: CPack builds the
# project first, and the work tree holds that commit unchanged. dist packs the
# zip only with the commit that it packs.
get_filename_component(top "${CPACK_TEMPORARY_DIRECTORY}" NAME)
file(GLOB_RECURSE entries RELATIVE "${CPACK_TEMPORARY_DIRECTORY}/.." "${CPACK_TEMPORARY_DIRECTORY}/*")
list(SORT entries)
set(zip "${CPACK_PACKAGE_DIRECTORY}/${top}.zip")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${zip}" --format=zip -- ${entries}
    WORKING_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}/.." COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_EXTERNAL_BUILT_PACKAGES "${zip}")

file(REMOVE "${zip}.commit")
find_program(GIT git)
if(GIT)
    execute_process(COMMAND "${GIT}" -C "${CPACK_TELLER_SOURCE_DIR}" rev-parse HEAD
        OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE no_commit ERROR_QUIET)
    execute_process(COMMAND "${GIT}" -C "${CPACK_TELLER_SOURCE_DIR}" status --porcelain --untracked-files=no
        OUTPUT_VARIABLE changed RESULT_VARIABLE no_status ERROR_QUIET)
    if(NOT no_commit AND NOT no_status AND changed STREQUAL "")
        file(WRITE "${zip}.commit" "${commit}\n")
    endif()
endif()

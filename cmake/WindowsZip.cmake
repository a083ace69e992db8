# CPack runs this on its staged install: it packs the zip with its entries in
# the order of their names, in a folder named as the zip, so that the same
# source gives the same bytes on any file system.
get_filename_component(top "${CPACK_TEMPORARY_DIRECTORY}" NAME)
file(GLOB_RECURSE entries RELATIVE "${CPACK_TEMPORARY_DIRECTORY}/.." "${CPACK_TEMPORARY_DIRECTORY}/*")
list(SORT entries)
set(zip "${CPACK_PACKAGE_DIRECTORY}/${top}.zip")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${zip}" --format=zip -- ${entries}
    WORKING_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}/.." COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_EXTERNAL_BUILT_PACKAGES "${zip}")

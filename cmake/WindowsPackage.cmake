# `cpack` makes a zip of teller.exe with the README and the licence. The Debian
# package is built by Debian's own tools, from debian/.
if(WIN32)
    set(CPACK_SYSTEM_NAME win64)
    set(CPACK_STRIP_FILES ON)
    # CPack's own ZIP takes the files in the order that the file system lists
    # them, which differs between file systems: cmake/WindowsZip.cmake packs
    # CPack's staged install instead.
    set(CPACK_GENERATOR External)
    set(CPACK_EXTERNAL_ENABLE_STAGING ON)
    set(CPACK_EXTERNAL_PACKAGE_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/WindowsZip.cmake")
    set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/ZipEntryTime.cmake")
    set(CPACK_TELLER_CHANGELOG "${PROJECT_SOURCE_DIR}/debian/changelog")
    set(CPACK_TELLER_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
    include(CPack)
endif()

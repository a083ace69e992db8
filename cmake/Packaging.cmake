# `cpack` makes a zip of teller.exe with the README and the licence. The Debian
# package is built by Debian's own tools, from debian/.
if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME win64)
    set(CPACK_STRIP_FILES ON)
    set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/ReproducibleZip.cmake")
    set(CPACK_TELLER_CHANGELOG "${PROJECT_SOURCE_DIR}/debian/changelog")
    # Entries owned by root, not by whoever packs them: CMake 4.3 and later
    # take these; earlier ones write the packer's ids.
    set(CPACK_ARCHIVE_UID 0)
    set(CPACK_ARCHIVE_GID 0)
    include(CPack)
endif()

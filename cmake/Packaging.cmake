# `cpack` makes a zip of teller.exe with the README on Windows, and elsewhere
# a Debian package, which dpkg-deb builds from CPack's staged install
# (cmake/DebianPackage.cmake) so that every field and byte is Debian's.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "teller writes a welcome banner, asks for the customer's current bank\n"
    "balance and then for a deposit amount, and writes the new balance in\n"
    "dollars with two decimals. One run is one deposit: no menu, no files,\n"
    "no arguments.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME win64)
else()
    set(CPACK_GENERATOR External)
    set(CPACK_EXTERNAL_ENABLE_STAGING ON)
    set(CPACK_EXTERNAL_PACKAGE_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/DebianPackage.cmake")
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_TELLER_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
    set(CPACK_TELLER_PROGRAM "${CMAKE_INSTALL_BINDIR}/teller")
    set(CPACK_TELLER_STRIP "${CMAKE_STRIP}")
    # A static program holds the C and C++ runtimes; the package names their sources.
    if(TELLER_LINKED_STATICALLY)
        set(CPACK_TELLER_STATIC_COMPILER "${CMAKE_CXX_COMPILER}")
    endif()
endif()
include(CPack)

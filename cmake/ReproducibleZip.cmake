# CPack reads this before it packs: the same source gives the same zip, packed
# anywhere, at any time. CPack dates every entry SOURCE_DATE_EPOCH, which is
# the time of the newest changelog entry unless it is set already.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND dpkg-parsechangelog -l "${CPACK_TELLER_CHANGELOG}" -STimestamp
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
# A zip entry holds its time as local time too: make that UTC wherever it is packed.
set(ENV{TZ} UTC)

# CPack reads this before it stages and packs: every time it writes is the
# time of the source, the newest changelog entry, unless SOURCE_DATE_EPOCH is
# set already. The zip's entries take it, and so does the PE header of the
# teller.exe that strip writes for the zip. A tree without debian/ packs at
# the time of packing.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND EXISTS "${CPACK_TELLER_CHANGELOG}")
    execute_process(COMMAND dpkg-parsechangelog -l "${CPACK_TELLER_CHANGELOG}" -STimestamp
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
# A zip entry holds its time as local time too: make that UTC wherever it is packed.
set(ENV{TZ} UTC)

# Run by the dist target: packs the tracked files of the commit checked out in
# SOURCE into NAME.tar.gz, in a folder NAME, and writes SHA256SUMS beside it
# with its checksum and that of the Windows zip ZIP, copied here, when it has
# been built. git gives each file the commit's time and a mode of 644 or 755,
# and gzip -n leaves out a name and a time: one commit gives the same bytes
# from any clone.
execute_process(COMMAND git -C "${SOURCE}" archive --format=tar "--prefix=${NAME}/" HEAD
    COMMAND gzip -9n OUTPUT_FILE "${NAME}.tar.gz" COMMAND_ERROR_IS_FATAL ANY)
set(packed "${NAME}.tar.gz")
if(EXISTS "${ZIP}")
    file(COPY "${ZIP}" DESTINATION .)
    get_filename_component(zip "${ZIP}" NAME)
    list(APPEND packed "${zip}")
endif()
set(sums "")
foreach(file IN LISTS packed)
    file(SHA256 "${file}" sum)
    string(APPEND sums "${sum}  ${file}\n")
endforeach()
file(WRITE SHA256SUMS "${sums}")
message(STATUS "teller: ${CMAKE_CURRENT_BINARY_DIR}/${NAME}.tar.gz, and SHA256SUMS for ${packed}")

# This machine's g++, but linking as if its linker knew no GNU ld option.
set(CMAKE_CXX_COMPILER "${CMAKE_CURRENT_LIST_DIR}/plain-linker-g++")

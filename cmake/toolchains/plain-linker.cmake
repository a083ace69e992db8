# This machine's g++, but linking as if its linker knew no GNU ld option.
set(CMAKE_CXX_COMPILER "${CMAKE_CURRENT_LIST_DIR}/plain-linker-g++")
# CMake 3.27 and later probe the linker that g++ runs, GNU ld, behind this
# wrapper's back, and would hand it --dependency-file: this linker has none.
set(CMAKE_LINK_DEPENDS_USE_LINKER FALSE)

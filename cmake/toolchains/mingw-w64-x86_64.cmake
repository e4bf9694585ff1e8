# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (the POSIX-threads flavour, which has
# std::thread), and runs what it builds under Wine.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TOLVANE_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TOLVANE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOLVANE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TOLVANE_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TOLVANE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
# Files too are looked for on the build machine, since the fonts compiled in come from there.
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Prefer static archives over import libraries, so that nothing but Windows' own DLLs is needed.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a .lib)

find_program(TOLVANE_WINE NAMES wine)
if(TOLVANE_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${TOLVANE_WINE}")
endif()

# The C and C++ runtimes and winpthreads go into every binary.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

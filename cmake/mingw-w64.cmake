# What both mingw-w64 toolchain files share; they set ZORVIN_MINGW_TRIPLE first. The C and C++
# runtimes are linked in statically: the program needs no DLL beyond Windows' own.
set(CMAKE_SYSTEM_NAME Windows)

# The posix thread model: its C++ library has std::mutex and std::thread (the win32 model's
# lacks them); its thread library is linked in statically like the rest.
set(CMAKE_C_COMPILER ${ZORVIN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZORVIN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZORVIN_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZORVIN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Cross-builds for 32-bit Windows with Debian's mingw-w64 (g++-mingw-w64-i686).
# The posix thread flavour, so std::thread and std::mutex work; the C and C++
# runtimes and winpthread are linked in statically, so nothing else must be copied;
# the programs are stripped of their debugging information (-s).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(SIGN_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${SIGN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SIGN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${SIGN_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${SIGN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -s")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -s")

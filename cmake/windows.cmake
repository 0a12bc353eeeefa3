# Cross-builds for Windows with Debian's mingw-w64: -DSIGN_WINDOWS_ARCH=i686 for 32-bit
# Windows (g++-mingw-w64-i686), x86_64 for 64-bit (g++-mingw-w64-x86-64, the default).
# The posix thread flavour, so std::thread and std::mutex work; the C and C++
# runtimes and winpthread are linked in statically, so nothing else must be copied;
# the programs are stripped of their debugging information (-s). ctest runs the
# Windows programs under Wine.
set(SIGN_WINDOWS_ARCH x86_64 CACHE STRING "The Windows architecture: i686 (32-bit) or x86_64 (64-bit)")
set_property(CACHE SIGN_WINDOWS_ARCH PROPERTY STRINGS i686 x86_64)
if(NOT SIGN_WINDOWS_ARCH MATCHES "^(i686|x86_64)$")
  message(FATAL_ERROR "SIGN_WINDOWS_ARCH is i686 or x86_64, not '${SIGN_WINDOWS_ARCH}'")
endif()
# The compiler checks read this file again in projects of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SIGN_WINDOWS_ARCH)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${SIGN_WINDOWS_ARCH})
set(SIGN_MINGW_PREFIX ${SIGN_WINDOWS_ARCH}-w64-mingw32)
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
# Wine runs both architectures (a 64-bit prefix with wine32 beside it).
find_program(SIGN_WINE wine)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SIGN_WINE})

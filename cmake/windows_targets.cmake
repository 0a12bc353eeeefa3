# What a Windows build holds; included by the top CMakeLists.txt when cross-building
# with one of the toolchain files beside this one (or on Windows itself).
find_package(Threads REQUIRED)
# The deliverables (signlink.dll, its import library and header, signsim.exe,
# signlink-cli.exe) lie at the top of the build folder; tests and hosts below it.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
file(COPY ${PROJECT_SOURCE_DIR}/library/signlink.h DESTINATION ${CMAKE_BINARY_DIR})
# Static zlib from Debian's libz-mingw-w64-dev, so signsim.exe needs no zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)

# GoogleTest from Debian's sources (package googletest), built by the same toolchain;
# it names its targets GTest::gtest and GTest::gtest_main itself.
set(SIGN_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build for Windows")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${SIGN_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

add_subdirectory(protocol)
add_subdirectory(platform)
add_subdirectory(display)
add_subdirectory(sim)
add_subdirectory(library)
# The bench, where Qt 6 for Windows is at hand (Debian has none for mingw: untested).
if(SIGN_BUILD_BENCH)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  add_subdirectory(bench)
endif()
add_subdirectory(examples/windows)
add_subdirectory(tests/windows)


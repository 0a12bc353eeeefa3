# Under the sanitizers the library needs the ASan runtime (with UBSan's C++ part),
# which a Python host does not carry: it is preloaded for the Python hosts alone,
# never for signsim, which carries its own. The C host is linked as C++, so the
# C++ parts of the UBSan runtime that the library uses are there.
if(SIGN_SANITIZE)
  set_target_properties(signlink-host-c PROPERTIES LINKER_LANGUAGE CXX)
  if(TEST example_host_py)
    set_property(TEST example_host_py APPEND PROPERTY ENVIRONMENT "SIGN_HOST_PRELOAD=${SIGN_ASAN_RUNTIME}")
  endif()
endif()

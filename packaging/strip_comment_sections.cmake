# Run by cpack once the files of the packages are staged and stripped: takes out the
# compiler's .comment and .note sections too, as Debian's own packages do.
find_program(STRIP_PROGRAM strip REQUIRED)
file(GLOB_RECURSE staged LIST_DIRECTORIES false ${CPACK_TEMPORARY_DIRECTORY}/*)
foreach(path IN LISTS staged)
  if(IS_SYMLINK ${path})
    continue()
  endif()
  file(READ ${path} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND ${STRIP_PROGRAM} --remove-section=.comment --remove-section=.note ${path}
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()

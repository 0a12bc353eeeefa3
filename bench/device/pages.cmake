# The "Setup" page: its sources and form go into the window and the page library.
set_property(GLOBAL APPEND PROPERTY SIGNBENCH_PAGE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/setup_page.h
  ${CMAKE_CURRENT_LIST_DIR}/setup_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/setup_page.ui
)
set_property(GLOBAL APPEND PROPERTY SIGNBENCH_PAGE_LIBRARIES benchdevice)

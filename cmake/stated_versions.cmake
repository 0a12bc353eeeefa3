# The header and the Debian changelog state the version by hand (the header is
# installed and zipped as it is in the sources); both must be the project's.
file(STRINGS ${PROJECT_SOURCE_DIR}/library/signlink.h signlink_version_lines
     REGEX "^#define SIGNLINK_VERSION(_MAJOR|_MINOR|_PATCH)? ")
set(signlink_expected
    "#define SIGNLINK_VERSION_MAJOR ${PROJECT_VERSION_MAJOR}"
    "#define SIGNLINK_VERSION_MINOR ${PROJECT_VERSION_MINOR}"
    "#define SIGNLINK_VERSION_PATCH ${PROJECT_VERSION_PATCH}"
    "#define SIGNLINK_VERSION \"${PROJECT_VERSION}\"")
if(NOT signlink_version_lines STREQUAL signlink_expected)
  message(FATAL_ERROR "library/signlink.h states another version than project() (${PROJECT_VERSION}): "
                      "${signlink_version_lines}")
endif()
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog changelog_head LIMIT_COUNT 1)
string(REPLACE "." "\\." version_pattern "${PROJECT_VERSION}")
if(NOT changelog_head MATCHES "^signtools \\(${version_pattern}\\) ")
  message(FATAL_ERROR "packaging/changelog does not start with version ${PROJECT_VERSION}: ${changelog_head}")
endif()

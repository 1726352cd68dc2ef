# `format` rewrites every source of src/, tests/ and bench/ in the house style
# (.clang-format); `format-check` only reports the files that differ from it
# and fails when there is one. Both need clang-format (Debian clang-format).
find_program(TV_CLANG_FORMAT NAMES clang-format clang-format-14)
if(NOT TV_CLANG_FORMAT)
  message(STATUS "clang-format not found: no format and format-check targets")
  return()
endif()

file(GLOB_RECURSE _tv_format_sources CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/src/*.cpp" "${PROJECT_SOURCE_DIR}/src/*.h"
  "${PROJECT_SOURCE_DIR}/tests/*.cpp" "${PROJECT_SOURCE_DIR}/tests/*.h"
  "${PROJECT_SOURCE_DIR}/bench/*.cpp" "${PROJECT_SOURCE_DIR}/bench/*.h")

add_custom_target(format
  COMMAND "${TV_CLANG_FORMAT}" -i ${_tv_format_sources}
  WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
  COMMENT "Formatting the sources with clang-format"
  VERBATIM)
add_custom_target(format-check
  COMMAND "${TV_CLANG_FORMAT}" --dry-run --Werror ${_tv_format_sources}
  WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
  COMMENT "Checking the sources against .clang-format"
  VERBATIM)

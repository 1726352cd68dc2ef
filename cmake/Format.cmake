# `format` rewrites every C++ source of the project in the house style
# (.clang-format); `format-check` only reports the files that differ from it
# and fails when there is one. Both need clang-format (Debian clang-format).
find_program(TV_CLANG_FORMAT NAMES clang-format clang-format-14)
if(NOT TV_CLANG_FORMAT)
  message(STATUS "clang-format not found: no format and format-check targets")
  return()
endif()

# Every folder of the project but the hidden ones and the build trees (which
# may lie inside the sources and hold generated code), searched whole, so a
# new folder's sources are covered without editing this list.
set(_tv_cxx_extensions c cc cpp cxx h hh hpp hxx)
set(_tv_format_patterns "")
file(GLOB _tv_top_entries LIST_DIRECTORIES true CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/*")
foreach(_entry ${_tv_top_entries})
  get_filename_component(_name "${_entry}" NAME)
  if(NOT IS_DIRECTORY "${_entry}" OR _name MATCHES "^\\." OR EXISTS "${_entry}/CMakeCache.txt"
     OR _entry STREQUAL PROJECT_BINARY_DIR)
    continue()
  endif()
  foreach(_ext ${_tv_cxx_extensions})
    list(APPEND _tv_format_patterns "${_entry}/*.${_ext}")
  endforeach()
endforeach()
file(GLOB_RECURSE _tv_format_sources CONFIGURE_DEPENDS ${_tv_format_patterns})
foreach(_ext ${_tv_cxx_extensions})
  file(GLOB _tv_top_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/*.${_ext}")
  list(APPEND _tv_format_sources ${_tv_top_sources})
endforeach()
# A build tree not yet configured holds no CMakeCache.txt; what the build
# generates lies under folders the sources never use.
list(FILTER _tv_format_sources EXCLUDE REGEX "/(CMakeFiles|[^/]*_autogen)/")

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

# One library per folder of src/. Sources are every .cpp/.h in the folder, so
# adding a class never means editing a list; the link list shows the layering.
function(tv_add_layer name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  list(FILTER _src EXCLUDE REGEX "/main\\.cpp$")
  if(_src)
    add_library(${name} STATIC ${_src})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# One test executable per tests/<layer>/test_*.cpp, run headless with its own
# temporary data folder (the test main sets XDG_DATA_HOME and the platform).
function(tv_add_tests layer)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp")
  file(GLOB _helpers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_fixture*.cpp"
       "${CMAKE_CURRENT_SOURCE_DIR}/*_fixture*.h")
  foreach(_t ${_tests})
    get_filename_component(_n ${_t} NAME_WE)
    set(_exe "${layer}_${_n}")
    add_executable(${_exe} ${_t} ${_helpers})
    target_link_libraries(${_exe} PRIVATE testsupport ${T_LIBS})
    target_compile_definitions(${_exe} PRIVATE
      TV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TV_BINARY_DIR="${PROJECT_BINARY_DIR}")
    gtest_discover_tests(${_exe} DISCOVERY_MODE PRE_TEST
      # One variable only: a list here would be split into separate properties.
      # The test main itself makes every run headless.
      PROPERTIES ENVIRONMENT "TV_SHARE_DIR=${PROJECT_BINARY_DIR}/share/tervanola"
      DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()

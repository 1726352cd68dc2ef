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
# Each executable is one ctest, all its tests in one process, as a developer
# runs it: a process's start (a QApplication with its fonts, and far more
# under the sanitizers) costs more than most tests. EACH_TEST names the files
# (test_foo) whose tests need a fresh process each: one ctest per test.
# CORE: the layer's tests need no GUI and get the QCoreApplication main; the
# others get the QApplication one. The folder's fixtures (*_fixture*.cpp/.h)
# are built once, as a library that every test of the folder links.
function(tv_add_tests layer)
  cmake_parse_arguments(T "CORE" "" "LIBS;EACH_TEST" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp")
  file(GLOB _helpers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_fixture*.cpp"
       "${CMAKE_CURRENT_SOURCE_DIR}/*_fixture*.h")
  if(T_CORE)
    set(_main testsupport_core)
  else()
    set(_main testsupport)
  endif()
  set(_defs TV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(_fixture "")
  set(_helper_sources ${_helpers})
  list(FILTER _helper_sources INCLUDE REGEX "\\.cpp$")
  if(_helper_sources)
    set(_fixture ${layer}_fixtures)
    add_library(${_fixture} STATIC ${_helpers})
    target_link_libraries(${_fixture} PUBLIC ${_main} ${T_LIBS})
    target_compile_definitions(${_fixture} PRIVATE ${_defs})
  endif()
  foreach(_t ${_tests})
    get_filename_component(_n ${_t} NAME_WE)
    set(_exe "${layer}_${_n}")
    add_executable(${_exe} ${_t})
    # moc runs only over a test that declares a class of its own with
    # Q_OBJECT (and includes its "test_foo.moc"), as found when CMake runs:
    # for the others a moc step and an empty object per program cost time
    # for nothing.
    file(STRINGS ${_t} _declares_qobject REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
    if(NOT _declares_qobject)
      set_target_properties(${_exe} PROPERTIES AUTOMOC OFF)
    endif()
    # The test main finds the locales of a pass in the build (TestLocales.cmake).
    add_dependencies(${_exe} test-locales)
    target_link_libraries(${_exe} PRIVATE ${_fixture} ${_main} ${T_LIBS})
    target_compile_definitions(${_exe} PRIVATE ${_defs})
    # The test main itself makes every run headless.
    set(_env "TV_SHARE_DIR=${PROJECT_BINARY_DIR}/share/tervanola")
    if(_n IN_LIST T_EACH_TEST)
      gtest_discover_tests(${_exe} DISCOVERY_MODE PRE_TEST
        # One variable only: a list here would be split into separate properties.
        PROPERTIES ENVIRONMENT "${_env}"
        DISCOVERY_TIMEOUT 60)
    else()
      add_test(NAME ${_exe} COMMAND ${_exe})
      set_tests_properties(${_exe} PROPERTIES ENVIRONMENT "${_env}")
    endif()
  endforeach()
endfunction()

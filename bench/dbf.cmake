# The table-driver benchmark runs the same work through shapelib's DBF
# functions (Debian libshp-dev) and prints how our driver compares.
find_path(SHAPELIB_INCLUDE_DIR shapefil.h)
find_library(SHAPELIB_LIBRARY NAMES shp)
if(SHAPELIB_INCLUDE_DIR AND SHAPELIB_LIBRARY)
  if(NOT TARGET shp)
    add_library(shp UNKNOWN IMPORTED)
    set_target_properties(shp PROPERTIES
      IMPORTED_LOCATION "${SHAPELIB_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${SHAPELIB_INCLUDE_DIR}")
  endif()
  tv_add_bench(bench_dbf LIBS runtime shp)
else()
  message(STATUS "shapelib (libshp-dev) not found: bench_dbf is not built")
endif()

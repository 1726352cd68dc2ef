# Our formula evaluator against muparser on the same shipped formulas.
find_package(muparser QUIET)
if(muparser_FOUND)
  tv_add_bench(bench_eval LIBS runtime muparser::muparser)
else()
  message(STATUS "muparser (libmuparser-dev) not found: bench_eval is not built")
endif()

# Our formula evaluator against muparser on the same shipped formulas.
find_package(muparser REQUIRED)
tv_add_bench(bench_eval LIBS runtime muparser::muparser)

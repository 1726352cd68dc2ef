# Recomputing a ten-season balance from its first day after a modification.
tv_add_bench(bench_ricalcolo LIBS engine)
target_compile_definitions(bench_ricalcolo PRIVATE TV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# A season's balance computed by the engine, formulas and table I/O included.
tv_add_bench(bench_engine LIBS engine data runtime)

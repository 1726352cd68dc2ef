# Opening the balance window on ten seasons and scrolling its grid.
tv_add_bench(bench_principale LIBS views Qt6::Widgets)

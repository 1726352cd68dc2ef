# Start-up of the program against a bare Qt main window built alike.
add_executable(bench_bare_mainwindow bare_mainwindow.cpp)
target_link_libraries(bench_bare_mainwindow PRIVATE Qt6::Widgets)
tv_add_bench(bench_startup)
add_dependencies(bench_startup tervanola bench_bare_mainwindow)
target_compile_definitions(bench_startup PRIVATE TV_PROGRAM="$<TARGET_FILE:tervanola>"
  TV_ANCHOR="$<TARGET_FILE:bench_bare_mainwindow>")

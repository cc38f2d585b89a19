# The statistics pass without a window: a log generator, a headless driver
# and the Google Benchmark cases of the pass (run by hand, not by CTest).
if(TARGET brix_stats)
  add_library(brix_loggen STATIC ${CMAKE_CURRENT_LIST_DIR}/LogGen.cpp)
  target_include_directories(brix_loggen PUBLIC ${PROJECT_SOURCE_DIR})
  brix_warnings(brix_loggen)

  # loggen [--crlf] [--names N] [--clans N] BYTES SEED > FILE
  add_executable(loggen ${CMAKE_CURRENT_LIST_DIR}/loggen.cpp)
  target_link_libraries(loggen PRIVATE brix_loggen)
  brix_warnings(loggen)
  brix_tool(loggen)

  # stats_driver LOGDIR [GAMEDIR]
  add_executable(stats_driver ${CMAKE_CURRENT_LIST_DIR}/stats_driver.cpp)
  target_link_libraries(stats_driver PRIVATE brix_stats)
  brix_warnings(stats_driver)
  brix_tool(stats_driver)

  find_package(benchmark QUIET)
  if(benchmark_FOUND)
    add_executable(stats_bench ${CMAKE_CURRENT_LIST_DIR}/stats_bench.cpp)
    target_link_libraries(stats_bench PRIVATE brix_stats brix_loggen benchmark::benchmark)
    brix_warnings(stats_bench)
    brix_tool(stats_bench)
  endif()
endif()

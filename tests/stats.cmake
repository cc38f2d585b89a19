# The statistics pass: log reader, game accounting, clans and rankings.
foreach(suite StatsLogTest StatsAccountingTest StatsClansTest StatsRankingsTest)
  brix_add_test(NAME ${suite} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${suite}.cpp LIBS brix_stats)
endforeach()

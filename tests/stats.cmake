# The statistics pass: log reader, game accounting, clans and rankings.
foreach(suite StatsAccountingTest StatsClansTest StatsRankingsTest)
  brix_add_test(NAME ${suite} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${suite}.cpp LIBS brix_stats)
endforeach()
# Replays a log of the project's generator too.
brix_add_test(NAME StatsLogTest SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/StatsLogTest.cpp LIBS brix_stats brix_loggen)

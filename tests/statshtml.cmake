brix_add_test(NAME StatsHtmlTest
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/StatsHtmlTest.cpp
  LIBS brix_stats)
brix_add_test(NAME StatsHtmlPassTest
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/StatsHtmlPassTest.cpp
  LIBS brix_stats)

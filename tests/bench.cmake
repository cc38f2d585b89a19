# The fast paths of the statistics pass against the plain algorithms.
brix_add_test(NAME BenchEquivalenceTest
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/BenchEquivalenceTest.cpp
  LIBS brix_stats)

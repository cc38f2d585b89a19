# Hostile inputs: config.dmc, archives, server logs and clan lists of every
# malformed shape, each with its expected outcome.
brix_add_test(NAME HostileConfigTest SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/HostileConfigTest.cpp LIBS brix_core)
if(TARGET brix_readpak)
  brix_add_test(NAME HostilePakTest SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/HostilePakTest.cpp LIBS brix_readpak)
endif()
if(TARGET brix_stats)
  brix_add_test(NAME HostileLogTest SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/HostileLogTest.cpp LIBS brix_stats)
endif()
if(TARGET brix_stats)
  brix_add_test(NAME HostileClanListTest SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/HostileClanListTest.cpp LIBS brix_stats)
endif()

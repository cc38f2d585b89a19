brix_add_test(NAME FwCoreTest SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/FwCoreTest.cpp LIBS brix_fwcore)

brix_add_test(NAME ResTemplateTest SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ResTemplateTest.cpp LIBS brix_res)

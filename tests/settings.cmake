brix_add_test(NAME SettingsTest SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/SettingsTest.cpp LIBS brix_core)
brix_add_test(NAME ConfigFilesTest SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ConfigFilesTest.cpp LIBS brix_core)

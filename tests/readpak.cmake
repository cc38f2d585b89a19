# The archive map-name scanner (no Qt).
if(TARGET brix_readpak)
  brix_add_test(NAME ReadpakTest SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ReadpakTest.cpp LIBS brix_readpak)
endif()

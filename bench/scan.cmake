# scan_driver FILE: the archive scanner without a window, for real archives.
if(TARGET brix_readpak)
  add_executable(scan_driver ${CMAKE_CURRENT_SOURCE_DIR}/scan_driver.cpp)
  target_link_libraries(scan_driver PRIVATE brix_readpak)
  brix_warnings(scan_driver)
  brix_tool(scan_driver)
endif()

# screenshot: renders every dialog to PNG files on the offscreen platform
# (build/bin/screenshot <directory>). Needs the program and its sheet.
if(TARGET brix_app AND TARGET brix_sheet AND TARGET brix_dlglog)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  add_executable(brix_screenshot ${CMAKE_CURRENT_LIST_DIR}/screenshot/Screenshot.cpp)
  set_target_properties(brix_screenshot PROPERTIES OUTPUT_NAME screenshot)
  target_link_libraries(brix_screenshot PRIVATE brix_app Qt6::Widgets)
  brix_warnings(brix_screenshot)
  brix_tool(brix_screenshot)
endif()

# The program's dialogs on real widgets (offscreen), through the layer's
# test seam, with the program's own resources.
if(TARGET brix_app)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  brix_add_test(NAME AppTest GUI
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/AppMainDlgTest.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/AppPartsTest.cpp
    LIBS brix_app Qt6::Widgets)
endif()

# The "Server Settings" sheet through "Setup Server", on real widgets
# (offscreen) with the program's own templates.
if(TARGET brix_app AND TARGET brix_sheet)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  brix_add_test(NAME SheetTest GUI
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/SheetTest.cpp
    LIBS brix_app Qt6::Widgets)
endif()

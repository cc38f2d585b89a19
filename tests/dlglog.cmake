# The log-directory dialog and "Players Stats", on real widgets (offscreen).
if(TARGET brix_app AND TARGET brix_dlglog)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  brix_add_test(NAME DlgLogTest GUI
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/DlgLogTest.cpp
    LIBS brix_app Qt6::Widgets)
endif()

# The layer's Qt face, on templates the tests define themselves.
if(TARGET brix_fw)
  find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
  brix_add_test(NAME FrameworkTest GUI
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/FrameworkDialogTest.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/FrameworkSheetTest.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/FrameworkControlsTest.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/FrameworkTestRes.cpp
    LIBS brix_fw Qt6::Widgets Qt6::Test)
endif()

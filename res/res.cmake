# brix_res: dialog templates, menu, string table, and the art that
# tools/artgen generates at build time. No Qt.
add_library(brix_res STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DialogTemplates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuTemplates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StringTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BinaryResources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NoArt.cpp)
target_include_directories(brix_res PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(brix_res PUBLIC brix_fwcore)
brix_warnings(brix_res)

# brix_res: dialog templates, menu, string table, and the art that
# tools/artgen (tools/artgen.cmake) draws at build time. No Qt.
set(brix_art_cpp ${CMAKE_CURRENT_BINARY_DIR}/GeneratedArt.cpp)
add_custom_command(
  OUTPUT ${brix_art_cpp}
  COMMAND brix_artgen ${brix_art_cpp}
  DEPENDS brix_artgen
  COMMENT "Drawing the icon, bitmaps and animations"
  VERBATIM)

add_library(brix_res STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DialogTemplates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuTemplates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StringTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BinaryResources.cpp
  ${brix_art_cpp})
target_include_directories(brix_res PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(brix_res PUBLIC brix_fwcore)
brix_warnings(brix_res)

# artgen: draws the icon, the About bitmaps and the flag animations and
# writes them as C++ byte arrays for brix_res (res/res.cmake runs it).
add_executable(brix_artgen
  ${CMAKE_CURRENT_LIST_DIR}/artgen/ArtGen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/artgen/ArtImages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/artgen/ArtFormats.cpp)
set_target_properties(brix_artgen PROPERTIES OUTPUT_NAME artgen)
brix_warnings(brix_artgen)
brix_tool(brix_artgen)

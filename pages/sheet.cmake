# brix_sheet: the "Server Settings" sheet and its five pages (through the
# layer; no Qt include of its own).
if(TARGET brix_fw AND TARGET brix_res AND TARGET brix_readpak)
  add_library(brix_sheet STATIC
    ${CMAKE_CURRENT_LIST_DIR}/Properties.cpp
    ${CMAKE_CURRENT_LIST_DIR}/genflags.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mapflags.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dmflags.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ctfflags.cpp
    ${CMAKE_CURRENT_LIST_DIR}/botflags.cpp)
  target_link_libraries(brix_sheet PUBLIC brix_fw brix_res brix_core brix_readpak)
  brix_warnings(brix_sheet)
endif()

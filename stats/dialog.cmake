# brix_dlglog: the log-directory dialog (through the layer).
if(TARGET brix_fw AND TARGET brix_res)
  add_library(brix_dlglog STATIC ${CMAKE_CURRENT_LIST_DIR}/DlgLog.cpp)
  target_link_libraries(brix_dlglog PUBLIC brix_fw brix_res)
  brix_warnings(brix_dlglog)
endif()

# The program: brixutil. Its classes are an object library, so the program
# and the tests get every object (theApp among them) whether referenced or not.
if(TARGET brix_fw AND TARGET brix_res)
  add_library(brix_app OBJECT
    ${CMAKE_CURRENT_LIST_DIR}/brixutil.cpp
    ${CMAKE_CURRENT_LIST_DIR}/brixutilDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AboutDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/brixsetup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Clans.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParseDemo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SetupServer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayersStats.cpp)
  target_link_libraries(brix_app PUBLIC brix_fw brix_res brix_core)
  # The sheet, the log-directory dialog and the statistics pass, once there.
  foreach(lib brix_sheet brix_dlglog brix_stats brix_readpak)
    if(TARGET ${lib})
      target_link_libraries(brix_app PUBLIC ${lib})
    endif()
  endforeach()
  brix_warnings(brix_app)

  add_executable(brixutil)
  target_link_libraries(brixutil PRIVATE brix_fwmain brix_app)
  brix_warnings(brixutil)
endif()

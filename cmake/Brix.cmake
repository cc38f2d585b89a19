# One place for warnings, sanitizers, the way the program's classes are
# linked and the way a test is added.

function(brix_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

if(BRIX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# Links every object of brix_app into target: theApp is made by static
# initialisation and nothing refers to it by name.
function(brix_link_app target)
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,brix_app>")
endfunction()

set(BRIX_TEST_ENV
  "LANG=C.UTF-8;LC_ALL=C.UTF-8;ASAN_OPTIONS=detect_leaks=0:halt_on_error=1;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")

# brix_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [GUI] [APP])
# One GoogleTest executable registered with CTest. GUI suites run on Qt's
# offscreen platform, so no display is needed; APP links the program's
# classes whole.
function(brix_add_test)
  cmake_parse_arguments(T "GUI;APP" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  brix_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} brix_testsupport GTest::gtest GTest::gtest_main)
  if(T_APP)
    brix_link_app(${T_NAME})
  endif()
  target_compile_definitions(${T_NAME} PRIVATE BRIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set(env ${BRIX_TEST_ENV})
  if(T_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()

# brix_tool(target): a headless tool of build/bin. It links the command-line
# handling all tools share (tools/cli), and the test ToolCli_<target> runs it
# with --help, wrong arguments and a missing input (cases: tools/cli/cli_test.sh).
function(brix_tool target)
  target_link_libraries(${target} PRIVATE brix_toolcli)
  add_test(NAME ToolCli_${target}
    COMMAND bash ${PROJECT_SOURCE_DIR}/tools/cli/cli_test.sh $<TARGET_FILE:${target}>)
  set_tests_properties(ToolCli_${target} PROPERTIES ENVIRONMENT "${BRIX_TEST_ENV}" TIMEOUT 120)
endfunction()

# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
# zarvo_add_test(NAME <name> LABEL <unit|widget|e2e> SOURCES <files...> LIBS <targets...>)
# Builds one GoogleTest binary, links it with the given libraries and registers it with CTest.
function(zarvo_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  if(T_LABEL STREQUAL "widget")
    # Widget tests share one main (tests/support), which creates the QApplication.
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} zarvo_qt_test_main GTest::gtest Qt6::Test)
  else()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES LABELS ${T_LABEL} TIMEOUT 300)
  if(T_LABEL STREQUAL "widget")
    # Offscreen, inside art/ where the device pictures are read from.
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/art)
  endif()
endfunction()

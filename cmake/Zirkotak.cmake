# zk_add_test(<name> LABEL <subsystem> SOURCES <files...> LIBS <targets...>)
#
# Every test runs headless, in a fresh temporary data folder and a fresh
# configuration folder (see shell/testsupport/ZkTest.h), and carries the
# CTest label of its subsystem folder.
function(zk_add_test name)
  cmake_parse_arguments(ZT "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ZT_SOURCES})
  target_link_libraries(${name} PRIVATE ${ZT_LIBS} zk_testsupport Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ZT_TIMEOUT)
    set(ZT_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
    LABELS "${ZT_LABEL}"
    TIMEOUT ${ZT_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.multimedia*=false")
endfunction()

# zk_subsystem(<folder> LOGIC_LIBS <targets...> UI_LIBS <targets...>)
#
# A subsystem folder builds two libraries: zk_<folder> from its *.cpp (plain
# logic, no widgets) and zk_<folder>_ui from fenster/*.cpp (its windows, on
# top of the logic).  Includes are qualified by folder ("race/Daten.h"); the
# project root is the one include root.
function(zk_subsystem folder)
  cmake_parse_arguments(ZS "" "" "LOGIC_LIBS;UI_LIBS" ${ARGN})
  file(GLOB logik CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(zk_${folder} STATIC ${logik})
  target_link_libraries(zk_${folder} PUBLIC ${ZS_LOGIC_LIBS})
  file(GLOB fenster CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/fenster/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/fenster/*.h)
  add_library(zk_${folder}_ui STATIC ${fenster})
  target_link_libraries(zk_${folder}_ui PUBLIC zk_${folder} ${ZS_UI_LIBS} Qt6::Widgets)
endfunction()

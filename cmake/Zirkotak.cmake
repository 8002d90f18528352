# zk_add_tests(<label> [DIR <folder>] [TIMEOUT <seconds>] LIBS <targets...>)
#
# One test program zk_tests_<label> from every tst_*.cpp and e2e_*.cpp of
# <folder> (default: the calling folder), so a new or moved test file needs
# no CMake change.  Each file registers its test class with ZK_TEST_MAIN
# (shell/testsupport/ZkTest.h) and stays a CTest test of its own, named
# after the file and run in a process of its own
# (`zk_tests_race tst_daten`): headless, in a fresh temporary data folder
# and a fresh configuration folder, with the CTest label <label>.
# Per-program needs (dependencies, a file's own definitions) go on the
# target zk_tests_<label> and the files after the call.
function(zk_add_tests label)
  cmake_parse_arguments(ZT "" "DIR;TIMEOUT" "LIBS" ${ARGN})
  if(NOT ZT_DIR)
    set(ZT_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT ZT_TIMEOUT)
    set(ZT_TIMEOUT 300)
  endif()
  file(GLOB quellen CONFIGURE_DEPENDS ${ZT_DIR}/tst_*.cpp ${ZT_DIR}/e2e_*.cpp)
  file(GLOB hilfen CONFIGURE_DEPENDS ${ZT_DIR}/*.h)
  set(programm zk_tests_${label})
  add_executable(${programm} ${quellen} ${hilfen})
  target_link_libraries(${programm} PRIVATE ${ZT_LIBS} zk_testmain)
  foreach(quelle ${quellen})
    get_filename_component(name ${quelle} NAME_WE)
    # A test's name is its file's name, once in the whole house.
    get_property(namen GLOBAL PROPERTY ZK_TESTNAMEN)
    if(name IN_LIST namen)
      message(FATAL_ERROR "A second test file ${name}.cpp in ${ZT_DIR}: test names must be unique")
    endif()
    set_property(GLOBAL APPEND PROPERTY ZK_TESTNAMEN ${name})
    add_test(NAME ${name} COMMAND ${programm} ${name})
    set_tests_properties(${name} PROPERTIES
      LABELS "${label}"
      TIMEOUT ${ZT_TIMEOUT}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.multimedia*=false")
  endforeach()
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

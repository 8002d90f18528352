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

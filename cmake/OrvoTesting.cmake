# orvo_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>]
#               [RESOURCE_LOCK <names...>] [TIMEOUT <seconds>] [GUI])
#
# Builds one GoogleTest executable for a library and registers its tests with CTest.
# LABELS names what the tests need (mariadb, serial, network, gui). GUI links the
# offscreen Qt test main instead of gtest_main. TIMEOUT gives each test more than the usual
# 120 s, for tests paced by a device line's own timing rather than by the processor.
function(orvo_add_test name)
  cmake_parse_arguments(ARG "GUI" "TIMEOUT" "SOURCES;LIBS;LABELS;RESOURCE_LOCK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} platform_ui_testmain GTest::gtest GTest::gmock)
    list(APPEND ARG_LABELS gui)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(props TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  # Tests that share a fixed resource (a database of a fixed name) never run at once.
  if(ARG_RESOURCE_LOCK)
    list(APPEND props RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
  endif()
  # NO_PRETTY_VALUES: a parameterised test is named by its suite, test and case name, never
  # by a printout of its parameter (for a plain struct that is a memory dump).
  # TEST_PREFIX: each test's name begins with its executable's, so `ctest -R <executable>`
  # runs that executable's tests (without it the name matched only the placeholder test that
  # stands for an executable not yet built, and nothing once it was built).
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props}
    DISCOVERY_MODE PRE_TEST)
endfunction()

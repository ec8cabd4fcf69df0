# Run by ctest before the tests: lists a test program's suites and writes one test per suite
# labelled with the folder of the tree it tests (-DPROGRAM=... -DNAME=... -DLABEL=... -DOUTPUT=...,
# -DLAUNCHER=... a command list each suite runs under).
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  # A program that cannot list its cases shows up as one failing test with its output.
  file(WRITE "${OUTPUT}" "add_test([==[${NAME}]==] [==[${PROGRAM}]==] --gtest_list_tests)\n"
    "set_tests_properties([==[${NAME}]==] PROPERTIES LABELS [==[${LABEL}]==])\n")
  return()
endif()
set(content "")
# Each suite runs under the launcher's command when there is one.
set(launcher "")
foreach(word IN LISTS LAUNCHER)
  string(APPEND launcher "[==[${word}]==] ")
endforeach()
# Printed parameters may hold list separators and brackets; suite names never do.
string(REGEX REPLACE "[][;]" "_" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Suites start at the line's beginning and end with '.'; cases are indented under them.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND content
      "add_test([==[${NAME}.${suite}]==] ${launcher} [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${NAME}.${suite}]==] PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen\n"
      "  LABELS [==[${LABEL}]==])\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${content}")

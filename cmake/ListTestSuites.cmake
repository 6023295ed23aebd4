# Run after a test program is linked: writes CTEST_FILE with one CTest test per GoogleTest suite of
# EXECUTABLE, which runs that suite's cases in one process. PROPERTIES: the tests' properties, as
# name;value pairs.
execute_process(COMMAND "${EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}" TIMEOUT 120
  OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests ended with ${result}:\n${listing}")
endif()

set(properties "")
list(LENGTH PROPERTIES count)
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET PROPERTIES ${i} name)
    list(GET PROPERTIES ${j} value)
    string(APPEND properties " ${name} [==[${value}]==]")
  endforeach()
endif()

set(script "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # A suite's line starts at the margin and ends its name with "." (a typed suite adds a comment).
  if(line MATCHES "^([^ #]+)\\.( *#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND script
      "add_test([==[${suite}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
      " SKIP_RETURN_CODE 77${properties})\n")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")

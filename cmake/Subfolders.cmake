# Adds every direct subfolder of the current folder that has a CMakeLists.txt, in name order,
# so a new subsystem folder needs no edit of its parent (and is found by an incremental build).
# pelmorad_add_subfolders([EXCLUDE <folders...>])
function(pelmorad_add_subfolders)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list_file IN LISTS lists)
    get_filename_component(child ${list_file} DIRECTORY)
    if(NOT child IN_LIST ARG_EXCLUDE)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# pelmorad_add_test_suite(<name> [PURE | OWN_DISPLAY] SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable per tested folder. PURE marks suites that need no window;
# the sanitizer build runs only those (label "pure"). OWN_DISPLAY marks suites that need a real X
# display, which the test run's offscreen one is not: they get no test per suite here, where they
# could only skip, but a test of their own that runs them in an X server of their own.
set(PELMORAD_PURE_TEST_TARGETS "" CACHE INTERNAL "")
function(pelmorad_add_test_suite name)
  cmake_parse_arguments(ARG "PURE;OWN_DISPLAY" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} pelmorad_test_support GTest::gtest GTest::gmock pelmorad_options)
  # A test file's own code is small beside the headers and templates it shares with its neighbours:
  # built eight files to a unit, a suite compiles in a third of the time.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  if(ARG_OWN_DISPLAY)
    return()
  endif()
  set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_PURE)
    list(APPEND properties LABELS pure)
    set(PELMORAD_PURE_TEST_TARGETS ${PELMORAD_PURE_TEST_TARGETS} ${name} CACHE INTERNAL "")
  endif()
  pelmorad_discover_suites(${name} PROPERTIES ${properties})
endfunction()

# pelmorad_discover_suites(<target> PROPERTIES <name value...>): once <target> is linked, one CTest
# test per GoogleTest suite, running the suite's cases in one process. A process per case spent
# more time starting test programs than running tests.
function(pelmorad_discover_suites target)
  cmake_parse_arguments(ARG "" "" "PROPERTIES" ${ARGN})
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXECUTABLE=$<TARGET_FILE:${target}> -D CTEST_FILE=${ctest_file}
      -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR} "-D PROPERTIES=${ARG_PROPERTIES}"
      -P ${PROJECT_SOURCE_DIR}/cmake/ListTestSuites.cmake
    BYPRODUCTS ${ctest_file}
    VERBATIM)
  # A build that leaves the target out (the sanitizer build makes only the window-free suites) has
  # no list to read.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(WRITE ${include_file} "if(EXISTS \"${ctest_file}\")\n  include(\"${ctest_file}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

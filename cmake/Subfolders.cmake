# Adds every direct subfolder of the current folder that has a CMakeLists.txt, in name order,
# so a new subsystem folder needs no edit of its parent.
function(pelmorad_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# pelmorad_add_test_suite(<name> [PURE] SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable per tested folder. PURE marks suites that need no window;
# the sanitizer build runs only those (label "pure").
set(PELMORAD_PURE_TEST_TARGETS "" CACHE INTERNAL "")
function(pelmorad_add_test_suite name)
  cmake_parse_arguments(ARG "PURE" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} pelmorad_test_support GTest::gtest GTest::gmock pelmorad_options)
  set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_PURE)
    list(APPEND properties LABELS pure)
    set(PELMORAD_PURE_TEST_TARGETS ${PELMORAD_PURE_TEST_TARGETS} ${name} CACHE INTERNAL "")
  endif()
  gtest_discover_tests(${name} PROPERTIES ${properties} DISCOVERY_TIMEOUT 60)
endfunction()

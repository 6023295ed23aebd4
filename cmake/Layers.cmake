# The program's folders as static libraries, one per folder of src/layers.txt, so that the build holds
# the order the include-order test checks: each library links the libraries of the level below it
# (and through them every lower level), never a sibling or a higher one.
#
# pelmorad_add_layer_libraries(<layers file> ABOVE <folder> LINKS <targets...>)
# Makes pelmorad_<folder> ("/" written "_") for every folder on a level above <folder>; the first of
# those levels links <targets...>. A folder's CMakeLists.txt adds its sources to its library.
function(pelmorad_add_layer_libraries layers_file)
  cmake_parse_arguments(ARG "" "ABOVE" "LINKS" ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${layers_file})
  file(STRINGS ${layers_file} lines REGEX "^[^#]")
  set(below ${ARG_LINKS})
  set(started FALSE)
  set(made "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(REGEX MATCHALL "[^ \t]+" folders "${line}")
    if(NOT folders)
      continue()
    elseif(NOT started)
      if(ARG_ABOVE IN_LIST folders)
        set(started TRUE)
      endif()
      continue()
    endif()
    set(level "")
    foreach(folder IN LISTS folders)
      string(REPLACE "/" "_" library "pelmorad_${folder}")
      add_library(${library} STATIC)
      target_include_directories(${library} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
      target_link_libraries(${library} PUBLIC ${below} PRIVATE pelmorad_options)
      list(APPEND level ${library})
    endforeach()
    list(APPEND made ${level})
    set(below ${level})
  endforeach()
  if(NOT started)
    message(FATAL_ERROR "${layers_file} has no level with ${ARG_ABOVE}")
  endif()
  set(PELMORAD_LAYER_LIBRARIES ${made} PARENT_SCOPE)
endfunction()

# pelmorad_probe_links(<library>...): a check in the build that every object of each static library
# finds what it calls in that library and the ones it links. mold and lld take archive members in any
# order, so a static link alone would let a lower level call up into a higher one unseen; a shared
# library holding all of <library>'s objects with --no-undefined fails on such a call and names the
# symbol and the object. The sanitizers' runtime symbols are left to the program, so the sanitizer
# builds have no probes.
function(pelmorad_probe_links)
  if(PELMORAD_SANITIZE OR PELMORAD_FUZZ)
    return()
  endif()
  foreach(library IN LISTS ARGN)
    add_library(${library}_probe SHARED ${PROJECT_SOURCE_DIR}/cmake/LinkProbe.cpp)
    target_link_libraries(${library}_probe PRIVATE $<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>)
    target_link_options(${library}_probe PRIVATE -Wl,--no-undefined)
    set_target_properties(${library}_probe PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/probes)
  endforeach()
endfunction()

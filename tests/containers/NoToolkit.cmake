# cmake -DPROGRAM=<file> -P NoToolkit.cmake: fails when the program loads Qt or a display library.
file(GET_RUNTIME_DEPENDENCIES EXECUTABLES "${PROGRAM}" RESOLVED_DEPENDENCIES_VAR found
     UNRESOLVED_DEPENDENCIES_VAR missing)
foreach(library IN LISTS found missing)
  if(library MATCHES "Qt|libX|libxcb|libGL|libEGL|libwayland")
    message(FATAL_ERROR "${PROGRAM} loads ${library}")
  endif()
endforeach()
list(LENGTH found count)
message(STATUS "${PROGRAM}: ${count} libraries, none of a toolkit")

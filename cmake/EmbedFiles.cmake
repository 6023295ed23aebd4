# pelmorad_embed_files(<target> <generated .cpp> <namespace> <files...>)
# Compiles the files' bytes into the target: each file becomes `const std::string_view
# <namespace>::<file name without extension>`. The source is written at configure time and only
# when it changes; a changed file configures again.
function(pelmorad_embed_files target output namespace)
  set(body "// Made by pelmorad_embed_files; do not edit.\n#include <string_view>\n\nnamespace ${namespace} {\n")
  foreach(file IN LISTS ARGN)
    get_filename_component(stem ${file} NAME_WE)
    file(READ ${file} hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
    string(APPEND body "extern const std::string_view ${stem};\nconst std::string_view ${stem}{\"${escaped}\", ${size}};\n")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  endforeach()
  string(APPEND body "}  // namespace ${namespace}\n")
  file(CONFIGURE OUTPUT ${output} CONTENT "${body}" @ONLY)
  target_sources(${target} PRIVATE ${output})
endfunction()

# What makes rebuilds cheap. CI builds a fresh clone right after the working tree was built in another
# folder, so the compiler cache must not depend on where the sources are. Each piece is optional: a machine
# without ccache, mold or lld builds as before.
include(CheckLinkerFlag)

find_program(PELMORAD_CCACHE ccache)
if(PELMORAD_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  # Paths below the source folder are hashed relative to it, and the working folder is left out of the hash,
  # so /work/main/build and /tmp/clone/build share entries. The size holds the normal and the sanitizer build.
  set(PELMORAD_CCACHE_LAUNCHER
      env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=8G
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${PELMORAD_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${PELMORAD_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${PELMORAD_CCACHE_LAUNCHER})
  set(PELMORAD_CCACHE_SUMMARY "ccache")
else()
  set(PELMORAD_CCACHE_SUMMARY "none")
endif()

set(PELMORAD_LINKER_SUMMARY "default")
foreach(linker mold lld)
  check_linker_flag(CXX -fuse-ld=${linker} PELMORAD_HAS_LD_${linker})
  if(PELMORAD_HAS_LD_${linker})
    add_link_options(-fuse-ld=${linker})
    if(linker STREQUAL "mold")
      # mold 1.10 can start the read-only-after-relocation range on an unmapped page, depending on the
      # layout and the folder names built in, and the loader then refuses the program ("cannot apply
      # additional memory protection after relocation"); segments that start on their own pages never do.
      add_link_options(-Wl,-z,separate-loadable-segments)
    endif()
    set(PELMORAD_LINKER_SUMMARY ${linker})
    break()
  endif()
endforeach()

# A backtrace needs only line tables; full debug information stays in Debug (the sanitizer build).
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)

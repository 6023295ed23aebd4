# Options that our own targets take; third-party code does not inherit them.
add_library(pelmorad_options INTERFACE)
target_compile_options(pelmorad_options INTERFACE -Wall -Wextra -Wno-missing-field-initializers)
# The program names things `slots` (configuration slots); Qt's keyword macros would rewrite them.
target_compile_definitions(pelmorad_options INTERFACE QT_NO_KEYWORDS
  $<$<BOOL:${PELMORAD_SANITIZE}>:PELMORAD_SANITIZE=1>)

# Pixel code must give the same integers on every machine: no fused multiply-add, no fast-math.
add_library(pelmorad_pixel_options INTERFACE)
target_compile_options(pelmorad_pixel_options INTERFACE -ffp-contract=off -fno-fast-math)

# The pixel libraries are built for speed in every configuration; with the options above their
# results stay those of an unoptimised build (tests/tintrel compares the two).
add_library(pelmorad_pixel_library_options INTERFACE)
target_compile_options(pelmorad_pixel_library_options INTERFACE -O3)

if(PELMORAD_SANITIZE)
  # Line tables are all a sanitizer's report needs, and full debug information doubles the build.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -g1)
  # The linker (mold 1.10 among others) can start the read-only-after-relocation range of these
  # large instrumented binaries on an unmapped page, depending on their layout and the folder names
  # built in, and the loader then refuses the program ("cannot apply additional memory protection
  # after relocation"). A test build loses nothing without that hardening.
  add_link_options(-fsanitize=address,undefined -Wl,-z,norelro)
endif()

# Fuzzing instruments every target of its own build folder, so the decoders report coverage; an
# undefined-behaviour report ends the run as a finding, as in the sanitizer build.
if(PELMORAD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

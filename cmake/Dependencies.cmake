# Libraries installed by scripts/install-deps.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network DBus PrintSupport)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)  # Deflate of the ZIP writer; the archive tests' reference decoder
if(PELMORAD_BUILD_TESTS)
  find_package(GTest REQUIRED)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Test)  # clicks delivered as the display delivers them
  include(GoogleTest)
endif()
if(PELMORAD_BUILD_BENCH)
  find_package(benchmark REQUIRED)
  pkg_check_modules(LIBDEFLATE IMPORTED_TARGET libdeflate)
endif()

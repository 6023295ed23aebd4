# `cmake --install` and `make package`: the program and its two libraries in one program folder
# (<prefix>/lib/pelmorad, where the program looks for its libraries first), a link in bin, the
# desktop entry, the icon, the MIME package of the ACE comic type and the libraries' headers. The
# RAR helper goes beside the program, where the program looks for it before the build's copy.
set(PELMORAD_PROGRAM_FOLDER lib/pelmorad)

install(TARGETS pelmorad pelmorad_rar_helper glyphor tintrel
  RUNTIME DESTINATION ${PELMORAD_PROGRAM_FOLDER}
  LIBRARY DESTINATION ${PELMORAD_PROGRAM_FOLDER})
# Relative, so the link holds wherever the tree is unpacked (a staging root, the package).
install(CODE "
  set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/pelmorad\")
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(REMOVE \"\${link}\")
  file(CREATE_LINK ../${PELMORAD_PROGRAM_FOLDER}/pelmorad \"\${link}\" SYMBOLIC)
  message(STATUS \"Installing: \${link}\")")
install(FILES src/libs/glyphor/glyphor.h src/libs/tintrel/tintrel.h DESTINATION include/pelmorad)

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
install(FILES ${packaging}/pelmorad.desktop DESTINATION share/applications)
install(FILES ${packaging}/pelmorad-cba.xml DESTINATION share/mime/packages)
foreach(size 16 32 48 64 128 256)
  install(FILES ${packaging}/icons/pelmorad-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME pelmorad.png)
endforeach()

# The Debian package: the runtime libraries and outside programs by their Debian names.
set(PELMORAD_MAINTAINER "Pelmorad developers <pelmorad@example.org>")
# Debian wants the changelog compressed reproducibly (no name, no time in the header).
configure_file(${packaging}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
execute_process(COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/packaging/changelog COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${packaging}/copyright DESTINATION share/doc/pelmorad)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelmorad)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PELMORAD_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer of comic archives, pictures, PDF files and videos")
set(CPACK_PACKAGE_DESCRIPTION
  "Pelmorad shows comic book archives (CBZ, CBR, CB7, CBT, CBA), pictures,\n"
  "PDF files and videos page by page, with filters, slide shows and exports.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6core6, libqt6gui6, libqt6widgets6, libqt6network6, libqt6dbus6, libqt6printsupport6, \
qt6-image-formats-plugins, libarchive13, libheif1, libwebp7, libwebpdemux2, libwebpmux3, libjpeg62-turbo, \
libexif12, libgif7, zlib1g, libx11-6, libxinerama1, libstdc++6, libgcc-s1, libc6, \
poppler-utils, ffmpeg, unar, 7zip")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${packaging}/postinst ${packaging}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# Installation and the Debian package. `cmake --install` lays the program out where a
# Linux desktop looks for it; `cpack` in the build folder makes kestrova3_<version>_<arch>.deb.
#   bin/kestrova, bin/kestrova-sort
#   share/kestrova3/help/index.html        (the program opens it from here, offline)
#   share/applications/kestrova3.desktop
#   share/icons/hicolor/{48x48,256x256}/apps/kestrova3.png, scalable/apps/kestrova3.svg
#   share/metainfo/example.kestrova.kestrova3.metainfo.xml   (what a software centre shows)
#   share/man/man1/*.1                     (each man page found in docs/)

install(TARGETS kestrova-sort RUNTIME DESTINATION bin)

# Re-checked at every build, so a man page added later is installed without a new
# configure.
file(GLOB KESTROVA_MAN_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.1)
if(KESTROVA_MAN_PAGES)
  install(FILES ${KESTROVA_MAN_PAGES} DESTINATION share/man/man1)
endif()

if(KESTROVA_GUI)
  install(TARGETS kestrova RUNTIME DESTINATION bin)
  # The program finds the help page at <prefix>/share/kestrova3/help/index.html, or
  # ../share/kestrova3/help/index.html beside its own binary.
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/help/ DESTINATION share/kestrova3/help)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/kestrova3.desktop DESTINATION share/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/example.kestrova.kestrova3.metainfo.xml
          DESTINATION share/metainfo)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/kestrova3.svg
          DESTINATION share/icons/hicolor/scalable/apps)

  # The bitmap icons are rendered from the SVG at build time, so the SVG stays the one
  # source of the artwork.
  add_executable(svg_to_png ${PROJECT_SOURCE_DIR}/cmake/svg_to_png.cpp)
  target_link_libraries(svg_to_png PRIVATE Qt6::Gui Qt6::Svg)
  set(KESTROVA_BITMAP_ICONS)
  foreach(size IN ITEMS 48 256)
    set(folder ${PROJECT_BINARY_DIR}/icons/hicolor/${size}x${size}/apps)
    add_custom_command(
      OUTPUT ${folder}/kestrova3.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND svg_to_png ${PROJECT_SOURCE_DIR}/resources/kestrova3.svg ${folder}/kestrova3.png
              ${size}
      DEPENDS svg_to_png ${PROJECT_SOURCE_DIR}/resources/kestrova3.svg
      COMMENT "Rendering the ${size}x${size} application icon"
      VERBATIM)
    list(APPEND KESTROVA_BITMAP_ICONS ${folder}/kestrova3.png)
    install(FILES ${folder}/kestrova3.png DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(kestrova_icons ALL DEPENDS ${KESTROVA_BITMAP_ICONS})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrova3)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kestrova 3 developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puts digital photos in order by the date they were taken")
# Debian wants the long description in short lines.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Kestrova 3 finds the JPEG photos in the folders you name, reads the date each"
  "was taken from its EXIF data, and copies or moves each one into a folder tree"
  "under a destination of your choice (Year/Month/Day, seasons, month names),"
  "optionally renaming it after a pattern. A file is never overwritten."
  "A three-page wizard (kestrova) and a command-line front end (kestrova-sort)"
  "share the same engine.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kestrova 3 developers")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The libraries come from dpkg-shlibdeps, with the versions the build linked against;
# Qt's platform plugins (to open a window at all) are loaded at run time, so they are
# named here. xdg-utils opens the help page and the sorted folder.
find_program(KESTROVA_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KESTROVA_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(KESTROVA_DEB_LIBRARIES)
else()
  set(KESTROVA_DEB_LIBRARIES
      "libc6 (>= 2.36), libstdc++6 (>= 12), libqt6core6 (>= 6.4), libqt6concurrent6 (>= 6.4), libjpeg62-turbo (>= 1:2.1)")
  if(KESTROVA_GUI)
    string(APPEND KESTROVA_DEB_LIBRARIES
           ", libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6svg6 (>= 6.4)")
  endif()
endif()
if(KESTROVA_GUI)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
  if(KESTROVA_DEB_LIBRARIES)
    string(PREPEND CPACK_DEBIAN_PACKAGE_DEPENDS "${KESTROVA_DEB_LIBRARIES}, ")
  endif()
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${KESTROVA_DEB_LIBRARIES}")
endif()
include(CPack)

# The window-system module libveltra_fltk.so (platform/fltk/*.cpp): the
# display backend and, beside it, the widget toolkit's windows. It is
# built beside libveltra.so and installed there; the library opens it
# when a window is first needed, so programs that only write files never
# load FLTK or X11. Without FLTK the module is not built and every window
# is headless.
find_path(VELTRA_FLTK_INCLUDE FL/Fl.H)
find_library(VELTRA_FLTK_LIBRARY fltk)
find_package(X11)
if(VELTRA_FLTK_INCLUDE AND VELTRA_FLTK_LIBRARY AND X11_FOUND)
  file(GLOB VELTRA_FLTK_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/fltk/*.cpp)
  add_library(veltra_fltk MODULE ${VELTRA_FLTK_SOURCES})
  set_target_properties(veltra_fltk PROPERTIES
    PREFIX "lib" OUTPUT_NAME veltra_fltk LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(veltra_fltk PRIVATE ${PROJECT_SOURCE_DIR} ${VELTRA_FLTK_INCLUDE}
    ${X11_INCLUDE_DIR})
  target_link_libraries(veltra_fltk PRIVATE ${VELTRA_FLTK_LIBRARY} ${X11_LIBRARIES})
  install(TARGETS veltra_fltk LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  set(VELTRA_HAVE_WINDOW_MODULE ON)
else()
  message(STATUS "FLTK or X11 not found: no window-system module, plot windows are headless")
  set(VELTRA_HAVE_WINDOW_MODULE OFF)
endif()

# The font module libveltra_fonts.so (platform/fonts/*.cpp): window fonts
# through fontconfig and FreeType, without a display, for the screen
# devices' bitmaps and the Windows metafile's measures.
find_package(Freetype)
find_path(VELTRA_FONTCONFIG_INCLUDE fontconfig/fontconfig.h)
find_library(VELTRA_FONTCONFIG_LIBRARY fontconfig)
if(FREETYPE_FOUND AND VELTRA_FONTCONFIG_INCLUDE AND VELTRA_FONTCONFIG_LIBRARY)
  file(GLOB VELTRA_FONT_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/fonts/*.cpp)
  add_library(veltra_fonts MODULE ${VELTRA_FONT_SOURCES})
  set_target_properties(veltra_fonts PROPERTIES
    PREFIX "lib" OUTPUT_NAME veltra_fonts LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(veltra_fonts PRIVATE ${PROJECT_SOURCE_DIR} ${VELTRA_FONTCONFIG_INCLUDE})
  target_link_libraries(veltra_fonts PRIVATE Freetype::Freetype ${VELTRA_FONTCONFIG_LIBRARY})
  install(TARGETS veltra_fonts LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
else()
  message(STATUS "FreeType or fontconfig not found: no font module, window fonts cannot be used")
endif()

# The window-system module libveltra_fltk.so (platform/fltk/*.cpp): the
# display backend and, beside it, the widget toolkit's windows. It is
# built beside libveltra.so and installed there; the library opens it
# when a window is first needed, so programs that only write files never
# load FLTK or X11. Without FLTK the module is not built and every window
# is headless.
# A module of the platform layer: the sources of one folder, built beside
# libveltra.so and installed there, exporting only its entry point.
function(veltra_add_module target folder)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/${folder}/*.cpp)
  add_library(${target} MODULE ${sources})
  set_target_properties(${target} PROPERTIES
    PREFIX "lib" OUTPUT_NAME ${target} LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  install(TARGETS ${target} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endfunction()

find_path(VELTRA_FLTK_INCLUDE FL/Fl.H)
find_library(VELTRA_FLTK_LIBRARY fltk)
find_package(X11)
if(VELTRA_FLTK_INCLUDE AND VELTRA_FLTK_LIBRARY AND X11_FOUND)
  veltra_add_module(veltra_fltk fltk)
  target_include_directories(veltra_fltk PRIVATE ${VELTRA_FLTK_INCLUDE} ${X11_INCLUDE_DIR})
  target_link_libraries(veltra_fltk PRIVATE ${VELTRA_FLTK_LIBRARY} ${X11_LIBRARIES})
  # libX11 1.7 and later let a lost display not end the process.
  include(CheckSymbolExists)
  set(CMAKE_REQUIRED_INCLUDES ${X11_INCLUDE_DIR})
  set(CMAKE_REQUIRED_LIBRARIES ${X11_LIBRARIES})
  check_symbol_exists(XSetIOErrorExitHandler X11/Xlib.h VELTRA_HAVE_X_IO_ERROR_EXIT_HANDLER)
  unset(CMAKE_REQUIRED_INCLUDES)
  unset(CMAKE_REQUIRED_LIBRARIES)
  if(VELTRA_HAVE_X_IO_ERROR_EXIT_HANDLER)
    target_compile_definitions(veltra_fltk PRIVATE VELTRA_HAVE_X_IO_ERROR_EXIT_HANDLER)
  endif()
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
  veltra_add_module(veltra_fonts fonts)
  target_include_directories(veltra_fonts PRIVATE ${VELTRA_FONTCONFIG_INCLUDE})
  target_link_libraries(veltra_fonts PRIVATE Freetype::Freetype ${VELTRA_FONTCONFIG_LIBRARY})
else()
  message(STATUS "FreeType or fontconfig not found: no font module, window fonts cannot be used")
endif()

# The C++ runtime (and the compression libraries) inside the libraries,
# private to them.
#
# A program that loads libstdc++.so and libgcc_s.so spends about half a
# millisecond in the dynamic linker before main, more than a small plot
# run takes. So the libraries carry the few parts of the C++ runtime they
# use, with every symbol of it hidden:
# - libveltra.so links libstdc++ and libgcc statically, and
#   --exclude-libs keeps their symbols out of its exports;
# - libveltra.a holds one object, made by a relocatable link of the
#   library's objects with the members of libstdc++.a and libgcc_eh.a they
#   need, in which only the C API stays global. Section groups are
#   dissolved (--force-group-allocation), so that a C++ program's own
#   copies of the same inline functions cannot displace the library's.
# C and Fortran programs link either library with no C++ runtime; C++
# programs keep their own, which never meets the library's.
# The sanitizer and fuzzing builds keep the plain objects, so that the
# sanitizers see every allocation through their own operator new.
set(VELTRA_PRIVATE_RUNTIME_DEFAULT OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   AND NOT VELTRA_SANITIZED AND NOT VELTRA_FUZZ AND CMAKE_OBJCOPY AND CMAKE_LINKER AND CMAKE_NM)
  set(VELTRA_PRIVATE_RUNTIME_DEFAULT ON)
endif()
option(VELTRA_PRIVATE_RUNTIME "Link the C++ runtime into the libraries, hidden" ${VELTRA_PRIVATE_RUNTIME_DEFAULT})

# What a program linking libveltra.a adds for the C++ runtime.
set(VELTRA_STATIC_CXX_RUNTIME stdc++)

if(VELTRA_PRIVATE_RUNTIME)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.a
    OUTPUT_VARIABLE VELTRA_LIBSTDCXX_ARCHIVE OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libgcc_eh.a
    OUTPUT_VARIABLE VELTRA_LIBGCC_EH_ARCHIVE OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${VELTRA_LIBSTDCXX_ARCHIVE}" OR NOT IS_ABSOLUTE "${VELTRA_LIBGCC_EH_ARCHIVE}")
    message(WARNING "libstdc++.a or libgcc_eh.a not found: the libraries use the shared C++ runtime")
    set(VELTRA_PRIVATE_RUNTIME OFF)
  endif()
endif()

# zlib and libdeflate go inside as well, the same way, where their static
# archives are installed: loading two more shared libraries costs a plot
# run about a tenth of a millisecond.
set(VELTRA_COMPRESSION_INSIDE OFF)
if(VELTRA_PRIVATE_RUNTIME)
  find_library(VELTRA_ZLIB_ARCHIVE NAMES libz.a)
  set(compression_archives ${VELTRA_ZLIB_ARCHIVE})
  if(VELTRA_DEFLATE_LIBS)
    find_library(VELTRA_LIBDEFLATE_ARCHIVE NAMES libdeflate.a)
    list(APPEND compression_archives ${VELTRA_LIBDEFLATE_ARCHIVE})
  endif()
  if(NOT compression_archives MATCHES "NOTFOUND")
    set(VELTRA_COMPRESSION_INSIDE ON)
    set(VELTRA_COMPRESSION_LIBS ${compression_archives})
    set(VELTRA_STATIC_COMPRESSION_LIBS "")
  endif()
endif()

if(VELTRA_PRIVATE_RUNTIME)
  target_link_options(veltra PRIVATE -static-libstdc++ -static-libgcc "LINKER:--exclude-libs,ALL")
  set(bundled_archives "")
  if(VELTRA_COMPRESSION_INSIDE)
    set(bundled_archives ${VELTRA_COMPRESSION_LIBS})
  endif()
  set(bundle_dir ${PROJECT_BINARY_DIR}/private_runtime)
  set(bundle ${bundle_dir}/veltra.o)
  add_custom_command(OUTPUT ${bundle}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle_dir}
    COMMAND ${CMAKE_LINKER} -r --force-group-allocation -o ${bundle_dir}/linked.o
      $<TARGET_OBJECTS:veltra_objects>
      --start-group ${VELTRA_LIBSTDCXX_ARCHIVE} ${VELTRA_LIBGCC_EH_ARCHIVE} ${bundled_archives} --end-group
    # Global stay the symbols the shared library exports, the C API of
    # veltra.h (the exports test checks that); unique symbols get names
    # of their own.
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:veltra>
      -DOBJECT=${bundle_dir}/linked.o -DKEEP=${bundle_dir}/api.txt -DRENAME=${bundle_dir}/renames.txt
      -P ${PROJECT_SOURCE_DIR}/cmake/private_symbols.cmake
    COMMAND ${CMAKE_OBJCOPY} --keep-global-symbols=${bundle_dir}/api.txt
      --redefine-syms=${bundle_dir}/renames.txt ${bundle_dir}/linked.o ${bundle}
    DEPENDS veltra $<TARGET_OBJECTS:veltra_objects> ${PROJECT_SOURCE_DIR}/cmake/private_symbols.cmake
    COMMAND_EXPAND_LISTS VERBATIM
    COMMENT "Linking libveltra.a's object with its private C++ runtime")
  set_source_files_properties(${bundle} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  add_library(veltra_static STATIC ${bundle})
  set_target_properties(veltra_static PROPERTIES LINKER_LANGUAGE C)
  set(VELTRA_STATIC_CXX_RUNTIME "")
else()
  add_library(veltra_static STATIC $<TARGET_OBJECTS:veltra_objects>)
endif()

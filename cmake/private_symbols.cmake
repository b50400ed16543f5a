# Writes the symbol lists of the private-runtime object of libveltra.a:
# KEEP, the names to keep global, which are the defined dynamic symbols of
# LIBRARY (the shared library's C API), and RENAME, a new name for each
# unique global symbol of OBJECT (static members and the statics of inline
# functions, of the library and of libstdc++), which objcopy cannot make
# local: renamed, they never meet a program's own copies.
# usage: cmake -DNM=nm -DLIBRARY=libveltra.so -DOBJECT=linked.o -DKEEP=api.txt
#              -DRENAME=renames.txt -P private_symbols.cmake
# The lines of nm's listing of file that match pattern, each replaced by
# replacement (\1 stands for the pattern's group), one a line.
function(symbol_lines out nm_arguments file pattern replacement)
  execute_process(COMMAND ${NM} ${nm_arguments} --defined-only --format=posix ${file}
    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} could not list the symbols of ${file}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(text "")
  foreach(line IN LISTS lines)
    if(line MATCHES "${pattern}")
      string(REGEX REPLACE "${pattern}.*" "${replacement}" entry "${line}")
      string(APPEND text "${entry}\n")
    endif()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

symbol_lines(keep "-D" ${LIBRARY} "^([A-Za-z_][A-Za-z0-9_]*)[@ ]" "\\1")
if(keep STREQUAL "")
  message(FATAL_ERROR "${LIBRARY} exports no symbol")
endif()
file(WRITE ${KEEP} "${keep}")
symbol_lines(rename "" ${OBJECT} "^([^ ]+) u " "\\1 _veltra_private_\\1")
file(WRITE ${RENAME} "${rename}")

# Writes the symbol lists of the private-runtime object of libveltra.a:
# KEEP, the names to keep global, which are the defined dynamic symbols of
# LIBRARY (the shared library's C API), and RENAME, a new name for each
# unique global symbol of OBJECT (static members and the statics of inline
# functions, of the library and of libstdc++), which objcopy cannot make
# local: renamed, they never meet a program's own copies.
# usage: cmake -DNM=nm -DLIBRARY=libveltra.so -DOBJECT=linked.o -DKEEP=api.txt
#              -DRENAME=renames.txt -P private_symbols.cmake
function(symbols_of out nm_arguments file)
  execute_process(COMMAND ${NM} ${nm_arguments} --defined-only --format=posix ${file}
    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} could not list the symbols of ${file}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

symbols_of(exported "-D" ${LIBRARY})
set(keep "")
foreach(line IN LISTS exported)
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[@ ]")
    string(APPEND keep "${CMAKE_MATCH_1}\n")
  endif()
endforeach()
if(keep STREQUAL "")
  message(FATAL_ERROR "${LIBRARY} exports no symbol")
endif()
file(WRITE ${KEEP} "${keep}")

symbols_of(defined "" ${OBJECT})
set(rename "")
foreach(line IN LISTS defined)
  if(line MATCHES "^([^ ]+) u ")
    string(APPEND rename "${CMAKE_MATCH_1} _veltra_private_${CMAKE_MATCH_1}\n")
  endif()
endforeach()
file(WRITE ${RENAME} "${rename}")

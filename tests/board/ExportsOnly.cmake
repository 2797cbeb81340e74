# Fails unless the library exports exactly the eight functions of the device
# library's contract. Run as: cmake -DLIBRARY=<path> -P ExportsOnly.cmake
execute_process(COMMAND nm -D --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^ \n]+\n" names "${symbols}")
set(exported "")
foreach(line ${names})
  string(STRIP "${line}" name)
  list(APPEND exported ${name})
endforeach()
list(SORT exported)
set(expected VORLINA_CloseBoard VORLINA_GetSerialNumber VORLINA_InitBoard VORLINA_MakeAcquisition
  VORLINA_SetAcqNbPts VORLINA_SetTimeStep VORLINA_StartAcquisition VORLINA_StopAcquisition)
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "exported: ${exported}\nexpected: ${expected}")
endif()
message(STATUS "exports exactly the eight functions")

# Windows' own DLLs that a program of ours loads when it first calls into them rather than at
# its start (delay_import.cmake makes the import library that does it). Each becomes the
# interface target `delay_<dll>`, which a target names where it links the DLL, so that the
# choice is seen there.
function(zorvin_delay_library dll)
  find_library(zorvin_${dll}_import NAMES ${dll} REQUIRED)
  set(delay_lib ${CMAKE_BINARY_DIR}/delay/lib${dll}_delay.a)
  if(NOT EXISTS ${delay_lib})
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/delay)
    execute_process(COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DDLLTOOL=${CMAKE_DLLTOOL}
                            -DIMPORT_LIB=${zorvin_${dll}_import} -DDLL=${dll}.dll -DOUT=${delay_lib}
                            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/delay_import.cmake COMMAND_ERROR_IS_FATAL ANY)
  endif()
  add_library(delay_${dll} INTERFACE IMPORTED GLOBAL)
  # The import library after it supplies what is not a function (GDI+'s shared string formats).
  set_target_properties(delay_${dll} PROPERTIES INTERFACE_LINK_LIBRARIES "${delay_lib};${zorvin_${dll}_import}")
endfunction()

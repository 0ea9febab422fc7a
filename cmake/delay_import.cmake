# Makes a delay-import library for one of Windows' own DLLs from the toolchain's import
# library: a program linked with it loads the DLL when it first calls into it, not at its start.
# Script mode: cmake -DNM=... -DDLLTOOL=... -DIMPORT_LIB=... -DDLL=name.dll -DOUT=... -P delay_import.cmake
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND ${NM} ${IMPORT_LIB} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
# "__imp_Name" (64-bit) or "__imp__Name@N" (32-bit, stdcall).
string(REGEX MATCHALL "[ \t]I __imp__?[A-Za-z0-9_@?$]+" imports "${symbols}")
set(def "LIBRARY ${DLL}\nEXPORTS\n")
set(seen "")
foreach(line IN LISTS imports)
  string(REGEX REPLACE "^[ \t]I __imp_" "" name "${line}")
  if(name MATCHES "@[0-9]+$")
    string(REGEX REPLACE "^_" "" name "${name}")
  endif()
  if(NOT name IN_LIST seen)
    list(APPEND seen ${name})
    string(APPEND def "${name}\n")
  endif()
endforeach()
file(WRITE ${OUT}.def "${def}")
execute_process(COMMAND ${DLLTOOL} --kill-at --input-def ${OUT}.def --dllname ${DLL} --output-delaylib ${OUT}
                COMMAND_ERROR_IS_FATAL ANY)

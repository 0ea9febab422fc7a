# The Wine check of the profile writer needs a small Windows program that calls
# WritePrivateProfileStringA; it is cross-compiled with mingw-w64 when that is installed.
if(TARGET test_files_wine)
  find_program(ZORVIN_MINGW_CC x86_64-w64-mingw32-gcc)
  set(profile_writer_exe "")
  if(ZORVIN_MINGW_CC)
    set(profile_writer_exe ${CMAKE_CURRENT_BINARY_DIR}/profile_writer.exe)
    set(profile_writer_src ${CMAKE_CURRENT_SOURCE_DIR}/wine_helpers/profile_writer.c)
    add_custom_command(
      OUTPUT ${profile_writer_exe}
      COMMAND ${ZORVIN_MINGW_CC} -O1 -Wall -o ${profile_writer_exe} ${profile_writer_src}
      DEPENDS ${profile_writer_src}
      COMMENT "Building profile_writer.exe with mingw-w64"
      VERBATIM)
    add_custom_target(profile_writer_exe DEPENDS ${profile_writer_exe})
    add_dependencies(test_files_wine profile_writer_exe)
  endif()
  target_compile_definitions(test_files_wine PRIVATE ZORVIN_PROFILE_WRITER_EXE="${profile_writer_exe}")
endif()

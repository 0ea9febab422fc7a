# The shell link reader for the Wine checks: a small Windows program built with mingw-w64 that
# loads a .lnk through Wine's own shell link object. Without the cross compiler the checks skip.
if(TARGET test_shell_wine)
  find_program(ZORVIN_MINGW_CC x86_64-w64-mingw32-gcc)
  set(zorvin_shelllink_reader "")
  if(ZORVIN_MINGW_CC)
    set(zorvin_shelllink_reader ${CMAKE_CURRENT_BINARY_DIR}/shell/shelllink_reader.exe)
    add_custom_command(
      OUTPUT ${zorvin_shelllink_reader}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/shell
      COMMAND ${ZORVIN_MINGW_CC} -O1 -Wall -municode -o ${zorvin_shelllink_reader}
              ${CMAKE_CURRENT_SOURCE_DIR}/wine_helpers/shelllink_reader.c -lole32 -luuid
      DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/wine_helpers/shelllink_reader.c
      COMMENT "Building shelllink_reader.exe with mingw-w64")
    add_custom_target(shelllink_reader DEPENDS ${zorvin_shelllink_reader})
    add_dependencies(test_shell_wine shelllink_reader)
  endif()
  target_compile_definitions(test_shell_wine PRIVATE
    SHELLLINK_READER="${zorvin_shelllink_reader}"
    SHELL_WINE_DIR="${CMAKE_CURRENT_BINARY_DIR}/shell/wine")
endif()

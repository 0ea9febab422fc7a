# The tests of a Windows build: the platform contract table against the Win32 backend, run
# under Wine (label windows) in one fresh prefix per run with code page 936 as the ANSI code
# page. GoogleTest is built from the sources the googletest package installs.
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# GoogleTest's own code is not ours to keep free of warnings.
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)

add_executable(test_contract contract/contract_test.cpp contract/seed_win32.cpp)
target_link_libraries(test_contract PRIVATE zshell zsystem gtest_main gtest advapi32)
# The code page conversions, here by the system's own tables.
add_executable(test_codepage core/codepage_test.cpp)
target_link_libraries(test_codepage PRIVATE zsystem gtest_main gtest)

# The logic's driver; the Linux build's test of the same name compares it with its own.
add_executable(logic_run contract/logic_run.cpp)
target_link_libraries(logic_run PRIVATE zrepair zshell zcatalogue zsystem)

# The program a user is given: under 3,000,000 bytes and importing only Windows' own DLLs; a
# copy grown to exactly the limit is refused for its size. Neither needs Wine.
if(TARGET ZorvinCD)
  set(zorvin_program_check bash ${CMAKE_SOURCE_DIR}/scripts/windows-program-check.sh ${CMAKE_OBJDUMP} --program)
  add_test(NAME zorvincd_exe_limits COMMAND ${zorvin_program_check} $<TARGET_FILE:ZorvinCD>)
  add_test(NAME zorvincd_exe_at_limit
           COMMAND sh -c "grown=$1/ZorvinCD-grown.exe; cp \"$2\" \"$grown\" && truncate -s 3000000 \"$grown\" || exit; shift 2; \"$@\" \"$grown\"; rm -f \"$grown\""
                   grow ${CMAKE_CURRENT_BINARY_DIR} $<TARGET_FILE:ZorvinCD> ${zorvin_program_check})
  set_tests_properties(zorvincd_exe_limits zorvincd_exe_at_limit PROPERTIES LABELS windows)
  set_tests_properties(zorvincd_exe_at_limit PROPERTIES PASS_REGULAR_EXPRESSION "is 3000000 bytes, not under 3000000")
  # Its resources: the project's version, its own file name, the version record in the three
  # languages, an icon up to 256 pixels.
  add_test(NAME zorvincd_exe_resources COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/winapp/resources_test.sh
                                               ${CMAKE_RC_COMPILER} $<TARGET_FILE:ZorvinCD> ${PROJECT_VERSION}
                                               ${CMAKE_SOURCE_DIR}/scripts/texts-po.py ${CMAKE_SOURCE_DIR}/po/zh_TW.po
                                               ${CMAKE_SOURCE_DIR}/po/en.po)
  set_tests_properties(zorvincd_exe_resources PROPERTIES LABELS windows)
endif()

find_program(ZORVIN_WINE64 NAMES wine64 PATHS /usr/lib/wine /opt/wine-stable/bin NO_CMAKE_FIND_ROOT_PATH)
find_program(ZORVIN_WINESERVER NAMES wineserver PATHS /usr/lib/wine /opt/wine-stable/bin NO_CMAKE_FIND_ROOT_PATH)
# Wine runs 64-bit programs only on these machines: a 32-bit build's tests are built, not run.
if(NOT CMAKE_SIZEOF_VOID_P EQUAL 8 OR NOT ZORVIN_WINE64 OR NOT ZORVIN_WINESERVER)
  return()
endif()

set(zorvin_wine_prefix ${CMAKE_BINARY_DIR}/wine-prefix)
set(zorvin_wine_env
    WINEPREFIX=${zorvin_wine_prefix}
    WINEDEBUG=-all
    WINEDLLOVERRIDES=winemenubuilder.exe,mscoree,mshtml=
    HOME=${zorvin_wine_prefix}-home
    LC_ALL=zh_CN.UTF-8
    LOCPATH=${zorvin_wine_prefix}-locale
    DISPLAY=)
set(zorvin_prefix_script ${CMAKE_SOURCE_DIR}/scripts/windows-test-prefix.sh)

add_test(NAME windows_prefix_setup
         COMMAND bash ${zorvin_prefix_script} setup ${zorvin_wine_prefix} ${ZORVIN_WINE64} ${ZORVIN_WINESERVER})
add_test(NAME windows_prefix_cleanup
         COMMAND bash ${zorvin_prefix_script} cleanup ${zorvin_wine_prefix} ${ZORVIN_WINE64} ${ZORVIN_WINESERVER})
set_tests_properties(windows_prefix_setup PROPERTIES FIXTURES_SETUP wine_prefix LABELS windows TIMEOUT 300)
set_tests_properties(windows_prefix_cleanup PROPERTIES FIXTURES_CLEANUP wine_prefix LABELS windows)

# Each program runs whole in one Wine start; its cases are reported in its output.
function(zorvin_windows_test name)
  add_test(NAME ${name} COMMAND ${ZORVIN_WINE64} $<TARGET_FILE:${name}> ${ARGN})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_prefix LABELS windows TIMEOUT 300
                       RESOURCE_LOCK wine_prefix ENVIRONMENT "${zorvin_wine_env}")
endfunction()

zorvin_windows_test(test_contract)
# The profile case that must not depend on the ANSI code page, under a Western one (1252).
add_test(NAME test_contract_western COMMAND ${ZORVIN_WINE64} $<TARGET_FILE:test_contract>
         --gtest_filter=ProfileContract.ChineseFolderTakesAsciiValuesOnAnyCodePage)
set(zorvin_western_env ${zorvin_wine_env})
list(TRANSFORM zorvin_western_env REPLACE "^LC_ALL=.*" "LC_ALL=C.UTF-8")
set_tests_properties(test_contract_western PROPERTIES FIXTURES_REQUIRED wine_prefix LABELS windows TIMEOUT 300
                     RESOURCE_LOCK wine_prefix ENVIRONMENT "${zorvin_western_env}")
zorvin_windows_test(test_codepage)

# The window of ZorvinCD.exe, run for real on a display of its own (Xvfb): its layout and
# painting, the report, the showcase, the repair, the shortcut; and the screenshot of the whole
# program after its report, which docs/windows.md shows.
if(TARGET zwinapp)
  add_executable(test_winapp winapp/main.cpp winapp/window_test.cpp winapp/windows_side.cpp winapp/form_window_probe.cpp
                 support/form_override.cpp
                 $<TARGET_OBJECTS:zwinapp_resources>)
  target_link_libraries(test_winapp PRIVATE zwinapp gtest)
  add_dependencies(test_winapp ZorvinCD)
  find_program(ZORVIN_XVFB_RUN xvfb-run NO_CMAKE_FIND_ROOT_PATH)
  if(ZORVIN_XVFB_RUN)
    set(zorvin_xvfb ${ZORVIN_XVFB_RUN} -a -s "-screen 0 1280x1024x24 -nolisten tcp")
    list(FILTER zorvin_wine_env EXCLUDE REGEX "^DISPLAY=")
    add_test(NAME test_winapp COMMAND ${zorvin_xvfb} ${ZORVIN_WINE64} $<TARGET_FILE:test_winapp>
                                      $<TARGET_FILE:ZorvinCD>)
    add_test(NAME winapp_screenshot
             COMMAND ${zorvin_xvfb} bash ${CMAKE_SOURCE_DIR}/scripts/windows-screenshot.sh ${ZORVIN_WINE64}
                     $<TARGET_FILE:ZorvinCD> ${CMAKE_BINARY_DIR}/ZorvinCD-wine.png)
    set_tests_properties(test_winapp winapp_screenshot PROPERTIES FIXTURES_REQUIRED wine_prefix LABELS windows
                         TIMEOUT 300 RESOURCE_LOCK wine_prefix ENVIRONMENT "${zorvin_wine_env}")
  endif()
endif()

# The language ZorvinCD.exe speaks: the locale variables, --lang over them.
if(TARGET ZorvinCD)
  add_test(NAME windows_languages COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/winapp/language_test.sh ${ZORVIN_WINE64}
                                          ${ZORVIN_WINESERVER} $<TARGET_FILE:ZorvinCD> ${CMAKE_SOURCE_DIR})
  set_tests_properties(windows_languages PROPERTIES FIXTURES_REQUIRED wine_prefix LABELS windows TIMEOUT 300
                       RESOURCE_LOCK wine_prefix ENVIRONMENT "${zorvin_wine_env}")
endif()
# ZorvinCD.msi under Wine's msiexec, on a copy of the prefix: silent install over the previous
# version, the program working from Program Files, and a silent uninstall.
if(TARGET msi)
  add_test(NAME windows_msi
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/winapp/msi_test.sh ${ZORVIN_WINE64} ${ZORVIN_WINESERVER}
                   ${CMAKE_BINARY_DIR}/ZorvinCD.msi $<TARGET_FILE:ZorvinCD> ${CMAKE_SOURCE_DIR}/assets/pictures/program_icon_256.ico
                   ${PROJECT_VERSION} ${CMAKE_CURRENT_BINARY_DIR}/msi-test)
  set_tests_properties(windows_msi PROPERTIES FIXTURES_REQUIRED wine_prefix LABELS windows TIMEOUT 300
                       RESOURCE_LOCK wine_prefix ENVIRONMENT "${zorvin_wine_env};DISPLAY=")
endif()

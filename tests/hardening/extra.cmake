# One whole session of the program's window on the demo environment (label gui). Under
# -DZORVIN_SANITIZE=ON it runs under AddressSanitizer and LeakSanitizer.
if(TARGET zwindow)
  add_executable(test_hardening_session ${CMAKE_CURRENT_SOURCE_DIR}/hardening/session_gui.cpp)
  target_link_libraries(test_hardening_session PRIVATE zwindow ztest_support GTest::gtest)
  target_compile_definitions(test_hardening_session PRIVATE ZORVIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(test_hardening_session
    PROPERTIES LABELS gui ENVIRONMENT QT_QPA_PLATFORM=offscreen ENVIRONMENT_MODIFICATION ${ZORVIN_TEST_CACHE}
    DISCOVERY_TIMEOUT 60)
endif()

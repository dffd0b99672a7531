# corvina_add_test(<name> LABEL <subsystem> SOURCES <files...> [LIBS <targets...>])
# One GoogleTest program per module; every test carries its subsystem label,
# so `ctest -L foundation` runs one subsystem. Every test runs with FIREBIRD
# set to the build's Firebird root folder (SuperClassic embedded engine) by
# the test main. A test that runs past ten minutes fails (a hang, not a slow test).
function(corvina_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE CorvinaTestSupport ${T_LIBS})
  # The Qt, GoogleTest and standard headers every test includes, compiled once.
  target_precompile_headers(${name} REUSE_FROM CorvinaTestPch)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${T_LABEL}"
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 600)
  # The test main sets CORVINA_SOURCE_DIR, CORVINA_BINARY_DIR and FIREBIRD itself
  # (a list of several variables does not pass through test discovery).
endfunction()

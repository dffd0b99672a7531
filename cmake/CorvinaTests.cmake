# corvina_add_test(<name> LABEL <subsystem> SOURCES <files...> [LIBS <targets...>])
# Every test carries its subsystem label, so `ctest -L foundation` runs one
# subsystem, and each GoogleTest case is one CTest test. The tests of one label
# form one test program, tests_<label> (in build/tests): each call adds its
# sources as the object library <name> (give it include folders, defines,
# sources and dependencies as to any target) and links it into that program,
# so a label's fixtures are compiled and the core is linked once, not once a
# call. A source already in the label's program is not compiled again. Every
# test runs with FIREBIRD set to the build's Firebird root folder (SuperClassic
# embedded engine) by the test main. A test that runs past ten minutes fails
# (a hang, not a slow test).
function(corvina_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    message(FATAL_ERROR "corvina_add_test(${name}): LABEL is required")
  endif()
  set(program "tests_${T_LABEL}")
  # The sources the label's program already compiles (a shared fixture is listed by several calls).
  get_property(seen GLOBAL PROPERTY CORVINA_TEST_SOURCES_${T_LABEL})
  set(sources)
  foreach(src IN LISTS T_SOURCES)
    get_filename_component(abs "${src}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT abs IN_LIST seen)
      list(APPEND sources "${abs}")
      list(APPEND seen "${abs}")
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY CORVINA_TEST_SOURCES_${T_LABEL} "${seen}")

  add_library(${name} OBJECT ${sources})
  target_link_libraries(${name} PUBLIC CorvinaTestSupport ${T_LIBS})
  # The Qt, GoogleTest and standard headers every test includes, compiled once.
  target_precompile_headers(${name} REUSE_FROM CorvinaTestPch)

  if(NOT TARGET ${program})
    add_executable(${program})
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
    gtest_discover_tests(${program}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS "${T_LABEL}"
                 ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                 TIMEOUT 600)
    # The test main sets CORVINA_SOURCE_DIR, CORVINA_BINARY_DIR and FIREBIRD itself
    # (a list of several variables does not pass through test discovery).
    # After discovery, the tests that use the libraries' own Report folder take its lock.
    set(locks "${CMAKE_CURRENT_BINARY_DIR}/${program}_locks.cmake")
    file(WRITE "${locks}" "set(CORVINA_LOCK_PROGRAM ${program})\ninclude(\"${CMAKE_SOURCE_DIR}/cmake/ReportFolderLock.cmake\")\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${locks}")
  endif()
  target_link_libraries(${program} PRIVATE ${name})
endfunction()

# Included by CTest after a test program's discovered tests: each test listed
# in tests/SharedFolderTests.txt takes the lock of the folder beside the test
# programs it shares (the test main takes the same folder's file lock, for a
# whole-program run).
cmake_policy(SET CMP0057 NEW)
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../tests/SharedFolderTests.txt" corvina_shared_folder_lines
     REGEX "^[A-Za-z]+ [^ ]+$")
set(corvina_shared_folder_locks)
foreach(line IN LISTS corvina_shared_folder_lines)
  string(REPLACE " " ";" fields "${line}")
  list(GET fields 0 lock)
  list(GET fields 1 test)
  set("corvina_shared_folder_lock_${test}" "${lock}")
endforeach()
foreach(t IN LISTS ${CORVINA_LOCK_PROGRAM}_TESTS)
  # A test run again as a program role (name/RL_...) shares the folder too;
  # a value-parameterised test is named without the value its name shows.
  string(REGEX REPLACE " +# GetParam\\(\\) = .*$" "" base "${t}")
  string(REGEX REPLACE "/RL_[A-Z]+$" "" base "${base}")
  if(DEFINED "corvina_shared_folder_lock_${base}")
    set_tests_properties("${t}" PROPERTIES RESOURCE_LOCK "${corvina_shared_folder_lock_${base}}")
  endif()
endforeach()

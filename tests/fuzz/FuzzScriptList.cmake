# scripts/fuzz.sh --list must print every target of CORVINA_FUZZ_TARGETS, in
# its order, one a line ("all" runs what it lists).
execute_process(COMMAND bash ${SCRIPT} --list RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fuzz.sh --list failed (${rc}): ${err}")
endif()
string(REGEX REPLACE "[ ;]+" "\n" expected "${TARGETS}")
string(STRIP "${out}" out)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "fuzz.sh --list:\n${out}\nCORVINA_FUZZ_TARGETS:\n${expected}")
endif()

# Runs a libFuzzer binary for SECONDS seconds from the seeds in SEEDS, with its corpus and any
# crash files in WORK. Fails when the fuzzer reports a finding.
if(NOT EXISTS "${FUZZER}")
  message(FATAL_ERROR "fuzzer binary ${FUZZER} is missing: build the target first")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus")
file(GLOB seeds "${SEEDS}/*")
file(COPY ${seeds} DESTINATION "${WORK}/corpus")
execute_process(
  COMMAND "${FUZZER}" -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -max_len=8192
          -print_final_stats=1 "-artifact_prefix=${WORK}/" "${WORK}/corpus"
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(GLOB artifacts "${WORK}/crash-*" "${WORK}/leak-*" "${WORK}/timeout-*" "${WORK}/oom-*")
  message(FATAL_ERROR "the fuzzer reported a finding (exit ${result}); inputs: ${artifacts}")
endif()

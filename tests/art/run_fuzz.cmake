# A bounded fuzz run: a fresh corpus seeded from the real sources and the bad
# sources, a fixed random seed and a fixed number of runs, so a failure can
# be repeated. Called by CTest with FUZZER, SOURCES, BAD and WORK set.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/seeds)
file(GLOB seeds ${SOURCES}/*.txt ${BAD}/*.txt)
file(COPY ${seeds} DESTINATION ${WORK}/seeds)
execute_process(
  COMMAND ${FUZZER} -seed=1 -runs=${RUNS} -max_len=32768 -timeout=10 -rss_limit_mb=2048
          -print_final_stats=1 -artifact_prefix=${WORK}/ ${WORK}/corpus ${WORK}/seeds
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the fuzz run found a fault; the input is in ${WORK}")
endif()

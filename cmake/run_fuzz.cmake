# One bounded fuzz run (cmake/fuzzing.cmake): a fresh corpus, seeded with
# copies of the files the SEEDS globs find, one folder per glob so that equal
# names do not collide. Called by CTest with FUZZER, WORK, SEEDS and OPTIONS
# set; SEEDS and OPTIONS are lists joined by '|'.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
string(REPLACE "|" ";" globs "${SEEDS}")
string(REPLACE "|" ";" options "${OPTIONS}")
set(n 0)
foreach(glob ${globs})
  file(GLOB_RECURSE seeds LIST_DIRECTORIES false ${glob})
  if(seeds)
    file(COPY ${seeds} DESTINATION ${WORK}/seeds/${n})
  endif()
  math(EXPR n "${n} + 1")
endforeach()
execute_process(
  COMMAND ${FUZZER} ${options} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
          -artifact_prefix=${WORK}/ ${WORK}/corpus ${WORK}/seeds
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the fuzz run found a fault; the input is in ${WORK}")
endif()

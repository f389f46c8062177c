# Bounded libFuzzer runs of the asset tools' parsers, part of the tests.
# libFuzzer needs clang; the project may be built with another compiler, so
# each fuzzer is built by clang directly, with AddressSanitizer and
# UndefinedBehaviorSanitizer, from its harness, the parser sources and the
# tools' common library (tools/common). Without a clang that links
# -fsanitize=fuzzer the fuzz tests report themselves skipped.
#
#   veldrane_fuzz_test(TEST FUZZER HARNESS harness.cpp SOURCES src... [INCLUDES dir...]
#                      [DEFINES NAME=value...] SEEDS glob... RUNS n | SECONDS n
#                      [SEED n] [MAX_LEN bytes])
# builds the executable FUZZER in the current build folder and adds the test
# TEST (label fuzz): a fresh corpus in FUZZER_work seeded with copies of the
# files the SEEDS globs find (searched recursively), a fixed random seed and
# either RUNS inputs or SECONDS of fuzzing, so that a failure can be repeated.
# A faulty input is left in FUZZER_work. The long runs are in the README.
include_guard(GLOBAL)

set(VELDRANE_FUZZ_FLAGS -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)
if(NOT DEFINED VELDRANE_FUZZ_CLANG)
  find_program(VELDRANE_FUZZ_CLANG_FOUND NAMES clang++-14 clang++)
  set(clang "")
  if(VELDRANE_FUZZ_CLANG_FOUND)
    set(probe ${CMAKE_BINARY_DIR}/fuzz_probe)
    file(WRITE ${probe}.cpp "#include <cstddef>\n#include <cstdint>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
    execute_process(COMMAND ${VELDRANE_FUZZ_CLANG_FOUND} ${VELDRANE_FUZZ_FLAGS} ${probe}.cpp -o ${probe}
                    RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
    if(probe_result EQUAL 0)
      set(clang ${VELDRANE_FUZZ_CLANG_FOUND})
    endif()
  endif()
  set(VELDRANE_FUZZ_CLANG "${clang}" CACHE INTERNAL "clang++ that links libFuzzer, or empty")
endif()

function(veldrane_fuzz_test test fuzzer)
  cmake_parse_arguments(F "" "HARNESS;RUNS;SECONDS;SEED;MAX_LEN" "SOURCES;INCLUDES;DEFINES;SEEDS" ${ARGN})
  if(NOT VELDRANE_FUZZ_CLANG)
    add_test(NAME ${test} COMMAND ${CMAKE_COMMAND} -E echo "${test} skipped: no clang++ that links -fsanitize=fuzzer")
    set_tests_properties(${test} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped: no clang" LABELS fuzz)
    return()
  endif()
  set(common ${PROJECT_SOURCE_DIR}/tools/common)
  set(sources ${F_HARNESS} ${F_SOURCES} ${common}/tool_io.cpp ${common}/text_codes.cpp)
  list(TRANSFORM F_INCLUDES PREPEND -I OUTPUT_VARIABLE includes)
  list(TRANSFORM F_DEFINES PREPEND -D OUTPUT_VARIABLE defines)
  # The file lives in a folder of its own: Ninja refuses a target and an
  # output of the same name.
  set(exe ${CMAKE_CURRENT_BINARY_DIR}/fuzzers/${fuzzer})
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fuzzers)
  add_custom_command(OUTPUT ${exe}
    COMMAND ${VELDRANE_FUZZ_CLANG} ${VELDRANE_FUZZ_FLAGS} ${includes} -I${common} ${defines} ${sources} -o ${exe}
    DEPENDS ${sources}
    COMMENT "Building the fuzzer ${fuzzer} with clang"
    VERBATIM)
  add_custom_target(${fuzzer} ALL DEPENDS ${exe})

  if(F_RUNS)
    set(length -runs=${F_RUNS})
  else()
    set(length -max_total_time=${F_SECONDS})
  endif()
  if(NOT F_SEED)
    set(F_SEED 1)
  endif()
  if(NOT F_MAX_LEN)
    set(F_MAX_LEN 8192)
  endif()
  # Lists cross the command line of run_fuzz.cmake joined by '|'.
  string(JOIN "|" seeds ${F_SEEDS})
  add_test(NAME ${test}
    COMMAND ${CMAKE_COMMAND} -DFUZZER=${exe} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/${fuzzer}_work "-DSEEDS=${seeds}"
            "-DOPTIONS=-seed=${F_SEED}|${length}|-max_len=${F_MAX_LEN}" -P ${PROJECT_SOURCE_DIR}/cmake/run_fuzz.cmake)
  set_tests_properties(${test} PROPERTIES TIMEOUT 300 LABELS fuzz)
endfunction()

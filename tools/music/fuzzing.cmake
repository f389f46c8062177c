# Short libFuzzer runs of the music tools' parsers, part of the test suite.
# libFuzzer needs clang; the project may be built with another compiler, so
# each fuzzer is built by clang directly, with AddressSanitizer and
# UndefinedBehaviorSanitizer. Without a clang that links -fsanitize=fuzzer
# the fuzz tests are reported as skipped.
#
#   music_fuzz_test(NAME HARNESS SOURCES src... INCLUDES dir... SEEDS dir...)
# adds the test MusicFuzz.NAME: MUSIC_FUZZ_SECONDS of fuzzing from the seed
# folders (read only; new inputs go to a corpus folder in the build tree).
set(MUSIC_FUZZ_SECONDS 10 CACHE STRING "Seconds each music parser is fuzzed in the tests")

if(NOT DEFINED MUSIC_FUZZ_CLANG)
  find_program(MUSIC_FUZZ_CLANG_FOUND NAMES clang++-14 clang++)
  set(MUSIC_FUZZ_CLANG "")
  if(MUSIC_FUZZ_CLANG_FOUND)
    set(probe ${CMAKE_BINARY_DIR}/music_fuzz_probe)
    file(WRITE ${probe}.cpp "#include <cstddef>\n#include <cstdint>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
    execute_process(COMMAND ${MUSIC_FUZZ_CLANG_FOUND} -fsanitize=fuzzer ${probe}.cpp -o ${probe}
                    RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
    if(probe_result EQUAL 0)
      set(MUSIC_FUZZ_CLANG ${MUSIC_FUZZ_CLANG_FOUND})
    endif()
  endif()
  set(MUSIC_FUZZ_CLANG "${MUSIC_FUZZ_CLANG}" CACHE INTERNAL "clang++ that links libFuzzer, or empty")
endif()

function(music_fuzz_test name harness)
  cmake_parse_arguments(F "" "" "SOURCES;INCLUDES;SEEDS" ${ARGN})
  if(NOT MUSIC_FUZZ_CLANG)
    add_test(NAME MusicFuzz.${name} COMMAND ${CMAKE_COMMAND} -E echo "no clang++ with -fsanitize=fuzzer: skipped")
    set_tests_properties(MusicFuzz.${name} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped" LABELS fuzz)
    return()
  endif()
  set(exe ${CMAKE_CURRENT_BINARY_DIR}/fuzz_${name})
  set(includes "")
  foreach(dir ${F_INCLUDES})
    list(APPEND includes -I${dir})
  endforeach()
  add_custom_command(OUTPUT ${exe}
    COMMAND ${MUSIC_FUZZ_CLANG} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all ${includes} ${harness} ${F_SOURCES} -o ${exe}
    DEPENDS ${harness} ${F_SOURCES}
    COMMENT "Building the ${name} fuzzer with clang"
    VERBATIM)
  add_custom_target(fuzz_${name} ALL DEPENDS ${exe})
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/fuzz_${name}_corpus)
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME MusicFuzz.${name}
           COMMAND ${exe} -max_total_time=${MUSIC_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
                   -max_len=8192 -print_final_stats=1 ${corpus} ${F_SEEDS})
  set_tests_properties(MusicFuzz.${name} PROPERTIES TIMEOUT 300 LABELS fuzz)
endfunction()

# Run by ctest (see KvTestShards.cmake): lists the tests of KV_BINARY and
# writes the ctest entries of its shards and of its tests to KV_TESTS_FILE.

execute_process(
  COMMAND "${KV_CMAKE}" -E env QT_QPA_PLATFORM=offscreen "${KV_BINARY}" --gtest_list_tests
  WORKING_DIRECTORY "${KV_WORKING_DIRECTORY}"
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${KV_BINARY} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()

# Suites in the order the binary runs them, with their tests.
set(suites "")
set(count 0)
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*" "" line "${line}")
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    string(MAKE_C_IDENTIFIER "${suite}" key)
    set(tests_${key} "")
  elseif(line MATCHES "^  ([^ ]+)$")
    set(test "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_|/DISABLED_" OR test MATCHES "^DISABLED_")
      continue()
    endif()
    if(NOT tests_${key})
      list(APPEND suites "${suite}")
    endif()
    list(APPEND tests_${key} "${test}")
    math(EXPR count "${count} + 1")
  endif()
endforeach()

# Shards: KV_SHARDS, or one per suite when there are fewer suites. Suites go
# whole to the shard with the fewest tests so far, in the binary's order.
list(LENGTH suites shards)
if(shards GREATER KV_SHARDS)
  set(shards ${KV_SHARDS})
endif()
if(shards LESS 1)
  set(shards 1)
endif()
math(EXPR last "${shards} - 1")
foreach(s RANGE ${last})
  set(load_${s} 0)
  set(filter_${s} "")
  set(members_${s} "")
endforeach()
foreach(suite IN LISTS suites)
  string(MAKE_C_IDENTIFIER "${suite}" key)
  set(best 0)
  foreach(s RANGE ${last})
    if(load_${s} LESS load_${best})
      set(best ${s})
    endif()
  endforeach()
  list(LENGTH tests_${key} n)
  math(EXPR load_${best} "${load_${best}} + ${n}")
  string(APPEND filter_${best} ":${suite}.*")
  list(APPEND members_${best} "${suite}")
endforeach()

file(MAKE_DIRECTORY "${KV_RESULTS}")
set(out "")
foreach(s RANGE ${last})
  if(NOT members_${s})
    continue()
  endif()
  math(EXPR number "${s} + 1")
  set(shard "${KV_NAME}.shard${number}")
  set(results "${KV_RESULTS}/shard${number}.txt")
  string(SUBSTRING "${filter_${s}}" 1 -1 filter)
  string(APPEND out
    "add_test([==[${shard}]==] \"${KV_BINARY}\" [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${shard}]==] PROPERTIES"
    " ENVIRONMENT [==[QT_QPA_PLATFORM=offscreen;KV_TEST_RESULTS=${results}]==]"
    " FIXTURES_SETUP [==[${shard}]==] LABELS shard WORKING_DIRECTORY \"${KV_WORKING_DIRECTORY}\")\n")
  foreach(suite IN LISTS members_${s})
    string(MAKE_C_IDENTIFIER "${suite}" key)
    foreach(test IN LISTS tests_${key})
      set(name "${suite}.${test}")
      string(APPEND out
        "add_test([==[${name}]==] \"${KV_CHECKER}\" \"${results}\" [==[${name}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES FIXTURES_REQUIRED [==[${shard}]==] LABELS test SKIP_RETURN_CODE 77)\n")
    endforeach()
  endforeach()
endforeach()
file(WRITE "${KV_TESTS_FILE}" "${out}")

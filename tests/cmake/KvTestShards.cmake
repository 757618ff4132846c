# kv_shard_tests(target): ctest runs the tests of `target` in a few processes
# (shards) and still knows every test by name.
#
# When ctest starts, the binary lists its tests (again only after it was
# rebuilt); its suites are dealt out to KV_TEST_SHARDS shards, fewer when it
# has fewer suites. A shard (label "shard") runs its suites in one process and
# writes each test's outcome to a result file (tests/support/result_file.h);
# it fails only when its process does not end well (a crash, a failure no
# test owns, a sanitizer's report at exit). Each test has an entry of its own
# (label "test") named Suite.Test that needs its shard (a ctest fixture) and
# reports the test's outcome from that file (tests/support/test_result.cpp).
# So `ctest -R Suite` runs the shard that holds the suite and reports its
# tests one by one; scripts/test runs the shards alone, then the entries of
# the tests that failed.

set(KV_TEST_SHARDS 4 CACHE STRING "Processes that run the tests of one test binary")

set(_kv_shard_script "${CMAKE_CURRENT_LIST_DIR}/KvTestShardsAddTests.cmake")

function(kv_shard_tests target)
  set(prefix "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  set(include_file "${prefix}_include.cmake")
  set(tests_file "${prefix}_tests.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"if(EXISTS \"$<TARGET_FILE:${target}>\")
  if(NOT EXISTS \"${tests_file}\" OR \"$<TARGET_FILE:${target}>\" IS_NEWER_THAN \"${tests_file}\"
     OR \"${_kv_shard_script}\" IS_NEWER_THAN \"${tests_file}\" OR \"${include_file}\" IS_NEWER_THAN \"${tests_file}\")
    set(KV_CMAKE \"${CMAKE_COMMAND}\")
    set(KV_BINARY \"$<TARGET_FILE:${target}>\")
    set(KV_CHECKER \"$<TARGET_FILE:kv_test_result>\")
    set(KV_NAME \"${target}\")
    set(KV_SHARDS \"${KV_TEST_SHARDS}\")
    set(KV_RESULTS \"${prefix}_results\")
    set(KV_WORKING_DIRECTORY \"${CMAKE_CURRENT_BINARY_DIR}\")
    set(KV_TESTS_FILE \"${tests_file}\")
    include(\"${_kv_shard_script}\")
  endif()
  include(\"${tests_file}\")
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

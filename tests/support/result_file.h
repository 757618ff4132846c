// The outcome of each test, written as it happens to the file that
// KV_TEST_RESULTS names. ctest runs the tests of a binary in a few processes
// (shards) and reports every test by name from these files
// (tests/cmake/KvTestShards.cmake, tests/support/test_result.cpp).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace kvtest {

// Lines: "start <test>", then "| <message line>" for each failure or skip,
// then "passed <test>", "failed <test>" or "skipped <test>".
class ResultFile : public ::testing::EmptyTestEventListener {
 public:
  explicit ResultFile(std::FILE* file) : file_(file) {}
  ~ResultFile() override { std::fclose(file_); }
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;

  void OnTestStart(const ::testing::TestInfo& test) override { Write("start", test); }

  void OnTestPartResult(const ::testing::TestPartResult& part) override {
    if (part.type() == ::testing::TestPartResult::kSuccess) return;
    std::ostringstream text;
    if (part.file_name() != nullptr) text << part.file_name() << ":" << part.line_number() << ": ";
    text << (part.skipped() ? "Skipped" : "Failure") << "\n" << part.message();
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) std::fprintf(file_, "| %s\n", line.c_str());
    std::fflush(file_);
  }

  void OnTestEnd(const ::testing::TestInfo& test) override {
    const ::testing::TestResult& r = *test.result();
    Write(r.Skipped() ? "skipped" : r.Failed() ? "failed" : "passed", test);
  }

 private:
  void Write(const char* what, const ::testing::TestInfo& test) {
    // Written at once, so a crash leaves every finished test on record.
    std::fprintf(file_, "%s %s.%s\n", what, test.test_suite_name(), test.name());
    std::fflush(file_);
  }

  std::FILE* file_;
};

// A failure no single test owns (a suite's set-up, the environment).
inline bool FailedOutsideTests() {
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  if (unit.ad_hoc_test_result().Failed()) return true;
  for (int i = 0; i < unit.total_test_suite_count(); ++i)
    if (unit.GetTestSuite(i)->ad_hoc_test_result().Failed()) return true;
  return false;
}

// RUN_ALL_TESTS. With a result file the process succeeds when every failure
// belongs to a test, since the file reports those; a crash, a failure
// outside the tests or a sanitizer's report at exit still fail it.
inline int RunAllTests() {
  const char* path = std::getenv("KV_TEST_RESULTS");
  std::FILE* file = nullptr;
  if (path != nullptr && *path != '\0') {
    file = std::fopen(path, "w");
    if (file == nullptr) {
      std::fprintf(stderr, "cannot write the test results to %s\n", path);
      return 1;
    }
    // Tests that start this binary again must not write over the file.
    unsetenv("KV_TEST_RESULTS");
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResultFile(file));
  }
  const int code = RUN_ALL_TESTS();
  return file != nullptr && !FailedOutsideTests() ? 0 : code;
}

}  // namespace kvtest

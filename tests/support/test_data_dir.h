// Where the tests' own small fixtures are (tests/data of the source tree).
// The path is compiled into one small generated source per test binary, so
// the test sources themselves do not depend on where the tree is checked
// out and their objects can be shared between checkouts.
#pragma once

namespace kvtest {
extern const char kTestDataDir[];
}  // namespace kvtest

#define KV_TEST_DATA_DIR (::kvtest::kTestDataDir)

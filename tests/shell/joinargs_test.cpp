// The command line joined into one line: the first argument, then a blank
// and each further one, no quoting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/JoinArgs.h"

namespace {

struct JoinCase {
  std::vector<const char*> args;  // without argv[0]
  std::string line;
};

class JoinArgsTable : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinArgsTable, JoinsTheArguments) {
  std::vector<const char*> argv{"kurvato"};
  argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
  argv.push_back(nullptr);  // as the system hands it over
  EXPECT_EQ(JoinArgs(static_cast<int>(argv.size()) - 1, argv.data()), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Lines, JoinArgsTable,
                         ::testing::Values(JoinCase{{}, ""}, JoinCase{{"/home/u/a.kv2"}, "/home/u/a.kv2"},
                                           JoinCase{{"a.kv2", "b.kv3"}, "a.kv2 b.kv3"},
                                           // A path the shell split at its blank comes back whole.
                                           JoinCase{{"/home/u/mis", "curvas.kv2"}, "/home/u/mis curvas.kv2"},
                                           JoinCase{{"", "x"}, " x"}, JoinCase{{"\"q\""}, "\"q\""},
                                           JoinCase{{"a", "", "b"}, "a  b"}));

TEST(JoinArgs, NoArgumentVectorGivesAnEmptyLine) {
  EXPECT_EQ(JoinArgs(0, nullptr), "");
  EXPECT_EQ(JoinArgs(3, nullptr), "");
}

}  // namespace

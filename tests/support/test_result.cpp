// Reports one test of a shard from the shard's result file
// (tests/support/result_file.h): prints its failure messages and exits 0 when
// it passed, 77 when it was skipped and 1 otherwise.
//   test_result <result file> <Suite.Test>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kSkipped = 77;  // SKIP_RETURN_CODE of the test's ctest entry

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: test_result <result file> <Suite.Test>\n";
    return 2;
  }
  const std::string file = argv[1];
  const std::string name = argv[2];
  std::ifstream in(file);
  enum class State { Missing, Running, Passed, Failed, Skipped } state = State::Missing;
  std::vector<std::string> messages;
  bool mine = false;
  for (std::string line; std::getline(in, line);) {
    if (StartsWith(line, "| ")) {
      if (mine) messages.push_back(line.substr(2));
    } else if (line == "start " + name) {
      mine = true;
      state = State::Running;
      messages.clear();
    } else if (mine) {
      mine = false;
      if (line == "passed " + name) state = State::Passed;
      if (line == "failed " + name) state = State::Failed;
      if (line == "skipped " + name) state = State::Skipped;
    }
  }
  for (const std::string& m : messages) std::cout << m << "\n";
  switch (state) {
    case State::Passed: return 0;
    case State::Skipped: std::cout << "[  SKIPPED ] " << name << "\n"; return kSkipped;
    case State::Failed: std::cout << "[  FAILED  ] " << name << "\n"; return 1;
    case State::Running:
      std::cout << name << " did not finish: its shard's process stopped in it (see the shard's output)\n";
      return 1;
    case State::Missing: break;
  }
  std::cout << name << " has no result in " << file << ": its shard did not run it\n";
  return 1;
}

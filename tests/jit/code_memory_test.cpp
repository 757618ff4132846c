// Executable memory for compiled formulas: codes placed side by side run as
// written, freed room is used again, no address is writable and executable
// at once, no writable view of code stays mapped, and a forked child's codes
// and its parent's stay apart (a child that cannot copy them runs none).
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "math/EvalProgram.h"
#include "math/TInterpreter.h"
#include "math/jit/CodeMemory.h"

namespace {

#if defined(__x86_64__) && defined(__linux__)
// mov eax, value; ret; then filler up to size bytes.
std::vector<std::uint8_t> ReturnCode(std::uint32_t value, std::size_t size) {
  std::vector<std::uint8_t> code{0xB8};
  for (int k = 0; k < 4; ++k) code.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
  code.push_back(0xC3);
  code.resize(std::max(size, code.size()), 0x90);
  return code;
}

codemem::Placed PlaceReturn(std::uint32_t value, std::size_t size = 64) {
  const std::vector<std::uint8_t> code = ReturnCode(value, size);
  return codemem::Placed::Of(code.data(), code.size());
}

std::uint32_t RunCode(const codemem::Placed& p) {
  using Fn = std::uint32_t (*)();
  return reinterpret_cast<Fn>(const_cast<void*>(p.Entry()))();
}

#define SKIP_WITHOUT_EXECUTABLE_MEMORY()                                                         \
  do {                                                                                           \
    if (!PlaceReturn(0)) GTEST_SKIP() << "the system refuses executable memory to this process"; \
  } while (false)

// The lines of /proc/self/maps, empty where there is none.
std::vector<std::string> Mappings() {
  std::vector<std::string> lines;
  FILE* maps = std::fopen("/proc/self/maps", "r");
  if (maps == nullptr) return lines;
  char line[512];
  while (std::fgets(line, sizeof line, maps) != nullptr) lines.emplace_back(line);
  std::fclose(maps);
  return lines;
}

// The permissions of the mapping holding an address ("r-xs"), or empty.
std::string PermissionsAt(const void* at) {
  const auto address = reinterpret_cast<std::uintptr_t>(at);
  for (const std::string& line : Mappings()) {
    unsigned long long from = 0, to = 0;
    char perms[8] = {};
    if (std::sscanf(line.c_str(), "%llx-%llx %7s", &from, &to, perms) == 3 && from <= address && address < to)
      return perms;
  }
  return {};
}

TEST(CodeMemory, CodesPlacedSideBySideRunAsWrittenAndFreedRoomIsUsedAgain) {
  SKIP_WITHOUT_EXECUTABLE_MEMORY();
  std::mt19937 random(5);
  std::vector<codemem::Placed> codes;
  std::vector<std::uint32_t> values;
  // More than one block's worth, in sizes from a few bytes to several pages.
  for (std::uint32_t k = 0; k < 3000; ++k) {
    const std::size_t size = k % 97 == 0 ? 9000 + random() % 5000 : 6 + random() % 400;
    codes.push_back(PlaceReturn(k * 7919u, size));
    values.push_back(k * 7919u);
    ASSERT_TRUE(codes.back()) << k;
  }
  for (std::size_t k = 0; k < codes.size(); ++k) ASSERT_EQ(RunCode(codes[k]), values[k]) << k;
  const codemem::Usage full = codemem::CurrentUsage();

  // Free every other code, place as many again: the room freed serves them.
  for (std::size_t k = 0; k < codes.size(); k += 2) codes[k] = codemem::Placed();
  for (std::size_t k = 0; k < codes.size(); k += 2) {
    values[k] = static_cast<std::uint32_t>(k) ^ 0xABCDu;
    codes[k] = PlaceReturn(values[k], 6 + random() % 200);
  }
  for (std::size_t k = 0; k < codes.size(); ++k) ASSERT_EQ(RunCode(codes[k]), values[k]) << k;
  if (full.inBlocks) {
    EXPECT_LE(codemem::CurrentUsage().blocks, full.blocks);
  }

  // Moved codes stay runnable; freeing all leaves at most one block mapped.
  std::vector<codemem::Placed> moved(codes.size());
  for (std::size_t k = 0; k < codes.size(); ++k) moved[k] = std::move(codes[k]);
  for (std::size_t k = 0; k < moved.size(); ++k) ASSERT_EQ(RunCode(moved[k]), values[k]) << k;
  codes.clear();
  moved.clear();
  const codemem::Usage empty = codemem::CurrentUsage();
  EXPECT_EQ(empty.usedBytes, 0u);
  EXPECT_LE(empty.blocks, 1u);
}

// Code is executable and never writable where it runs, and the writable
// view it was written through is gone once it is placed (or freed): an
// address of code that leaks leads to nothing that writes it.
TEST(CodeMemory, NoViewOfCodeIsWritable) {
  SKIP_WITHOUT_EXECUTABLE_MEMORY();
  std::vector<codemem::Placed> codes;
  for (std::uint32_t k = 0; k < 40; ++k) codes.push_back(PlaceReturn(k, 100 + 50 * k));
  codes.resize(20);  // some freed, written over with breakpoints
  ASSERT_EQ(RunCode(codes[7]), 7u);
  const std::string perms = PermissionsAt(codes[7].Entry());
  if (perms.empty()) GTEST_SKIP() << "no /proc/self/maps";
  EXPECT_EQ(perms[2], 'x') << perms;
  EXPECT_EQ(perms[1], '-') << perms;
  for (const std::string& line : Mappings()) {
    if (line.find("kurvato-code") == std::string::npos) continue;
    char perms2[8] = {};
    ASSERT_EQ(std::sscanf(line.c_str(), "%*x-%*x %7s", perms2), 1) << line;
    EXPECT_EQ(perms2[1], '-') << "a writable view of code: " << line;
  }
}

// Runs in a process of its own: codes placed, a child forked that frees one
// and places another, then the parent frees one the child still runs.
void ForkedCodesStayApart() {
  codemem::Placed a = PlaceReturn(11), b = PlaceReturn(22);
  int ready[2];
  if (pipe(ready) != 0) std::_Exit(10);
  const pid_t child = fork();
  if (child == 0) {
    // The child frees a and takes its room (in its own copy), then waits
    // until the parent has freed b and runs b.
    a = codemem::Placed();
    const codemem::Placed c = PlaceReturn(33);
    char go = 0;
    if (read(ready[0], &go, 1) != 1) std::_Exit(11);
    std::_Exit(RunCode(b) == 22 && RunCode(c) == 33 ? 0 : 12);
  }
  b = codemem::Placed();
  const codemem::Placed d = PlaceReturn(44);
  if (write(ready[1], "x", 1) != 1) std::_Exit(13);
  int status = 0;
  if (waitpid(child, &status, 0) != child) std::_Exit(14);
  // A breakpoint written over a by the child would stop here.
  const bool ok = RunCode(a) == 11 && RunCode(d) == 44;
  std::_Exit(!WIFEXITED(status) ? 15 : WEXITSTATUS(status) != 0 ? WEXITSTATUS(status) : ok ? 0 : 16);
}

TEST(CodeMemory, AForkedChildsCodesAndItsParentsStayApart) {
  SKIP_WITHOUT_EXECUTABLE_MEMORY();
  EXPECT_EXIT(ForkedCodesStayApart(), ::testing::ExitedWithCode(0), "");
}

// Runs in a process of its own: formulas compiled, one point at a time and
// as a batch, then no file left to open, so that a child forked gets no copy
// of the code memory; the parent then frees its codes (breakpoints over
// them) and places others where they were, and the child evaluates again.
void ChildWithoutACopyRunsItsFormulasWithoutCode() {
  TInterpreter in;
  if (in.Compile("3*X^2-SIN(X)/X+SUM(X/N,N,1,5)") != 0) std::_Exit(20);
  ExprPtr tree = std::move(in.currentTree);
  std::vector<long double> xs;
  for (int k = 1; k <= 40; ++k) xs.push_back(k * 0.375L);
  EvalPoints points;
  points.count = static_cast<std::int32_t>(xs.size());
  points.slot[0] = VarTable::SlotX;
  points.value[0] = xs.data();
  auto evaluate = [&](std::vector<long double>& one, std::vector<long double>& batch) {
    one.assign(xs.size(), 0.0L);
    batch.assign(xs.size(), 0.0L);
    for (std::size_t k = 0; k < xs.size(); ++k)
      if (!in.EvalAt(tree.get(), VarTable::SlotX, xs[k], one[k])) return false;
    return in.EvaluateBatch(tree.get(), points, {batch.data(), nullptr, nullptr}) == points.count;
  };
  std::vector<long double> one, batch;
  // Often enough for both codes to be made and the one-point lane taken.
  for (int pass = 0; pass < 3; ++pass)
    if (!evaluate(one, batch)) std::_Exit(21);
  int ready[2];
  if (pipe(ready) != 0) std::_Exit(22);
  const int lowest = dup(0);
  rlimit files{};
  if (lowest < 0 || close(lowest) != 0 || getrlimit(RLIMIT_NOFILE, &files) != 0) std::_Exit(23);
  files.rlim_cur = static_cast<rlim_t>(lowest);
  if (setrlimit(RLIMIT_NOFILE, &files) != 0) std::_Exit(24);
  const pid_t child = fork();
  if (child == 0) {
    // The parent's end closed here, a parent that ended early ends the wait.
    close(ready[1]);
    char go = 0;
    if (read(ready[0], &go, 1) != 1) std::_Exit(25);
    std::vector<long double> oneAgain, batchAgain;
    if (!evaluate(oneAgain, batchAgain)) std::_Exit(26);
    for (std::size_t k = 0; k < xs.size(); ++k)
      if (std::memcmp(&oneAgain[k], &one[k], 10) != 0 || std::memcmp(&batchAgain[k], &batch[k], 10) != 0)
        std::_Exit(27);
    // No code is run or made from now on.
    const RealProgram& p = tree->program->real;
    std::_Exit(RealJitEnabled() || tree->program->jit.For(p, -1, -1, true) != nullptr ? 28 : 0);
  }
  close(ready[0]);
  tree.reset();
  for (const char* f : {"X+1", "2*X-SIN(X)", "X^3/7+COS(X)", "SUM(X*N,N,1,4)"}) {
    if (in.Compile(f) != 0) std::_Exit(29);
    for (int k = 0; k < 40; ++k) in.EvalAt(in.currentTree.get(), VarTable::SlotX, 0.5L * k, one[0]);
  }
  if (write(ready[1], "x", 1) != 1) std::_Exit(30);
  int status = 0;
  if (waitpid(child, &status, 0) != child) std::_Exit(31);
  std::_Exit(!WIFEXITED(status) ? 32 : WEXITSTATUS(status));
}

TEST(CodeMemory, AChildWithoutACopyOfTheCodeRunsItsFormulasWithoutIt) {
  SKIP_WITHOUT_EXECUTABLE_MEMORY();
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers' runtime opens files of its own, which this test takes away.
  GTEST_SKIP() << "no file left to open stops the sanitizers' runtime";
#endif
  EXPECT_EXIT(ChildWithoutACopyRunsItsFormulasWithoutCode(), ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace

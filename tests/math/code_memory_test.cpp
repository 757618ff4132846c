// Executable memory for compiled formulas: codes placed side by side run as
// written, freed room is used again, and no address is writable and
// executable at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "math/CodeMemory.h"

namespace {

#if defined(__x86_64__)
// mov eax, value; ret; then filler up to size bytes.
std::vector<std::uint8_t> ReturnCode(std::uint32_t value, std::size_t size) {
  std::vector<std::uint8_t> code{0xB8};
  for (int k = 0; k < 4; ++k) code.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
  code.push_back(0xC3);
  code.resize(std::max(size, code.size()), 0x90);
  return code;
}

std::uint32_t RunCode(const codemem::Placed& p) {
  using Fn = std::uint32_t (*)();
  return reinterpret_cast<Fn>(const_cast<void*>(p.Entry()))();
}

// The permissions of the mapping holding an address, as /proc/self/maps
// gives them ("r-xs"), or empty.
std::string PermissionsAt(const void* at) {
  FILE* maps = std::fopen("/proc/self/maps", "r");
  if (maps == nullptr) return {};
  const auto address = reinterpret_cast<std::uintptr_t>(at);
  char line[512];
  std::string found;
  while (std::fgets(line, sizeof line, maps) != nullptr) {
    unsigned long long from = 0, to = 0;
    char perms[8] = {};
    if (std::sscanf(line, "%llx-%llx %7s", &from, &to, perms) == 3 && from <= address && address < to) {
      found = perms;
      break;
    }
  }
  std::fclose(maps);
  return found;
}

TEST(CodeMemory, CodesPlacedSideBySideRunAsWrittenAndFreedRoomIsUsedAgain) {
  std::mt19937 random(5);
  std::vector<codemem::Placed> codes;
  std::vector<std::uint32_t> values;
  // More than one block's worth, in sizes from a few bytes to several pages.
  for (std::uint32_t k = 0; k < 3000; ++k) {
    const std::size_t size = k % 97 == 0 ? 9000 + random() % 5000 : 6 + random() % 400;
    codes.push_back(codemem::Placed::Of(ReturnCode(k * 7919u, size).data(), size));
    values.push_back(k * 7919u);
    ASSERT_TRUE(codes.back()) << k;
  }
  for (std::size_t k = 0; k < codes.size(); ++k) ASSERT_EQ(RunCode(codes[k]), values[k]) << k;
  const codemem::Usage full = codemem::CurrentUsage();

  // Free every other code, place as many again: the room freed serves them.
  for (std::size_t k = 0; k < codes.size(); k += 2) codes[k] = codemem::Placed();
  for (std::size_t k = 0; k < codes.size(); k += 2) {
    const std::size_t size = 6 + random() % 200;
    values[k] = static_cast<std::uint32_t>(k) ^ 0xABCDu;
    codes[k] = codemem::Placed::Of(ReturnCode(values[k], size).data(), size);
  }
  for (std::size_t k = 0; k < codes.size(); ++k) ASSERT_EQ(RunCode(codes[k]), values[k]) << k;
  if (full.shared) EXPECT_LE(codemem::CurrentUsage().blocks, full.blocks);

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

TEST(CodeMemory, NoAddressOfACodeIsWritable) {
  const std::vector<std::uint8_t> bytes = ReturnCode(42, 64);
  const codemem::Placed p = codemem::Placed::Of(bytes.data(), bytes.size());
  ASSERT_TRUE(p);
  EXPECT_EQ(RunCode(p), 42u);
  const std::string perms = PermissionsAt(p.Entry());
  if (perms.empty()) GTEST_SKIP() << "no /proc/self/maps";
  EXPECT_EQ(perms[2], 'x') << perms;
  EXPECT_EQ(perms[1], '-') << perms;
}
#endif

}  // namespace

// A driver for a fuzz target without libFuzzer: it runs every file of the
// folders given, then, for the seconds given, variants of them made by a
// fixed sequence of mutations (bits flipped, bytes set to edge values,
// stretches cut, copied or repeated). It finds what crashes or trips a check
// in the ordinary build, at the cost of one source file; the coverage-guided
// runs are scripts/fuzz's.
//   DRIVER SECONDS FOLDER...
// The input being run is kept in mutate-failing in the working folder, so
// that one that crashes the run is there to read; a clean run removes it.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Keep(const Bytes& input) {
  std::ofstream out("mutate-failing", std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
}

void Run(const Bytes& input) {
  Keep(input);
  LLVMFuzzerTestOneInput(input.data(), input.size());
}

// One mutation of `b`; its first byte, which picks what the rest is, is
// left alone unless the input is that byte alone.
void Mutate(Bytes& b, std::mt19937_64& rng) {
  if (b.size() < 2) {
    b.push_back(static_cast<std::uint8_t>(rng()));
    return;
  }
  auto at = [&] { return 1 + static_cast<std::size_t>(rng() % (b.size() - 1)); };
  static constexpr std::uint8_t kEdges[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0xFE};
  switch (rng() % 6) {
    case 0:
      b[at()] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
      break;
    case 1:
      b[at()] = kEdges[rng() % std::size(kEdges)];
      break;
    case 2:
      b.resize(at());
      break;
    case 3: {
      const std::size_t from = at();
      const std::size_t length = std::min<std::size_t>(b.size() - from, 1 + rng() % 16);
      b.erase(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(from + length));
      break;
    }
    case 4: {
      const std::size_t from = at();
      const std::size_t length = std::min<std::size_t>(b.size() - from, 1 + rng() % 16);
      const Bytes piece(b.begin() + static_cast<std::ptrdiff_t>(from),
                        b.begin() + static_cast<std::ptrdiff_t>(from + length));
      b.insert(b.begin() + static_cast<std::ptrdiff_t>(at()), piece.begin(), piece.end());
      break;
    }
    default: {
      // A little-endian word set to an edge value, as counts and lengths are.
      const std::size_t from = at();
      const std::uint8_t fill = rng() % 2 ? 0xFF : 0x00;
      for (std::size_t i = from; i < b.size() && i < from + 2; ++i) b[i] = fill;
      if (from + 1 < b.size() && rng() % 2) b[from + 1] = 0x7F;
      break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SECONDS FOLDER...\n", argv[0]);
    return 2;
  }
  const double seconds = std::atof(argv[1]);
  LLVMFuzzerInitialize(&argc, &argv);
  std::vector<Bytes> seeds;
  for (int i = 2; i < argc; ++i) {
    for (const auto& entry : std::filesystem::directory_iterator(argv[i]))
      if (entry.is_regular_file()) seeds.push_back(Read(entry.path()));
  }
  if (seeds.empty()) {
    std::fprintf(stderr, "no inputs in the folders given\n");
    return 2;
  }
  for (const Bytes& seed : seeds) Run(seed);
  std::mt19937_64 rng(20261216);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long runs = 0;
  while (std::chrono::steady_clock::now() < end) {
    Bytes input = seeds[rng() % seeds.size()];
    const int steps = 1 + static_cast<int>(rng() % 8);
    for (int k = 0; k < steps; ++k) Mutate(input, rng);
    Run(input);
    ++runs;
  }
  std::remove("mutate-failing");
  std::printf("%zu inputs and %ld variants ran cleanly\n", seeds.size(), runs);
  return 0;
}

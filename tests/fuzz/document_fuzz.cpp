// libFuzzer target for the plot document reader. The first byte picks the
// file's format version (1 to 25); the rest is the document after its leading
// area. Every input must be refused with code 11 or read into a document;
// a document read must write, read back and write again to the same bytes,
// so nothing the reader takes in is lost or changed by saving it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "tools/PlotDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::int32_t version = data[0] % plotdoc::kVersion + 1;
  ByteReader in(std::span<const std::uint8_t>(data + 1, size - 1));
  plotdoc::PlotDocument doc;
  const std::uint16_t code = plotdoc::ReadBody(in, version, doc);
  if (code != 0) {
    if (code != 11) __builtin_trap();
    return 0;
  }
  std::vector<std::uint8_t> first;
  {
    ByteWriter out(first);
    plotdoc::WriteBody(out, doc);
  }
  ByteReader again(first);
  plotdoc::PlotDocument reread;
  if (plotdoc::ReadBody(again, plotdoc::kVersion, reread) != 0 || !again.AtEnd()) __builtin_trap();
  std::vector<std::uint8_t> second;
  {
    ByteWriter out(second);
    plotdoc::WriteBody(out, reread);
  }
  if (second != first) __builtin_trap();
  return 0;
}

// libFuzzer target for the settings files of the 2D windows and for the
// mapping documents. The first byte picks what the rest is:
//   0 kv2.ini, 1 kvp.ini, 2 guess.ini, 3 dom2.ini: a whole settings file,
//     read as the window kind reads it, then its kind's own entries;
//   4 a mapping document (.ma2, or .maz when its flags say complex): its
//     leading area and its body.
// Every input must be refused or read. What is read must write, read back
// and write again to the same bytes, and the values a window takes from a
// settings block must lie in their ranges.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "math/ByteIo.h"
#include "plot2d/DomainSettings.h"
#include "plot2d/GuessGenerators.h"
#include "plot2d/ViewSettingsBlock.h"
#include "shell/FileHeader.h"
#include "shell/SettingsFile.h"
#include "tools/PlotDocument.h"

namespace {

constexpr std::int32_t kPlot2DKind = 841;
constexpr std::int32_t kPlanetsKind = 842;

enum Target : int { Kv2Ini, KvpIni, GuessIni, Dom2Ini, MappingDocumentFile, TargetCount };

void Require(bool ok) {
  if (!ok) __builtin_trap();
}

void CheckKindEntries(Target target, const SettingsBlock& block) {
  const ViewSettings view = RestoreViewBlock(block);
  Require(view.Value(ViewSettings::ZoomFactor) > 1e-16L);
  Require(view[ViewSettings::FieldWidth] >= view[ViewSettings::Decimals] + 2);
  if (target == GuessIni) {
    const guess::Settings s = guess::ReadSettings(block);
    Require(1 <= s.minDegree && s.minDegree <= s.maxDegree && s.maxDegree <= 8);
  }
  if (target == Dom2Ini) {
    MappingGrid grid;
    DomainRangeSettings range;
    std::string labels;
    ReadDomainSettings(block, grid, range, labels);
    Require(grid.IsValid());
    Require(labels.size() <= kDomainLabelsLimit);
    for (std::int32_t size : {range.width, range.height})
      Require(size >= DomainRangeSettings::kSizeMin && size <= DomainRangeSettings::kSizeMax);
  }
}

void SettingsFile(Target target, std::span<const std::uint8_t> bytes) {
  const std::int32_t kind = target == KvpIni ? kPlanetsKind : kPlot2DKind;
  SettingsFileData data;
  data.area.kind = kind;
  const SettingsReadStatus status = ParseSettingsFile(bytes, kind, data);
  if (status != SettingsReadStatus::Complete) return;
  CheckKindEntries(target, data.block);
  const std::vector<std::uint8_t> first = SerializeSettingsFile(data);
  SettingsFileData again;
  again.area.kind = kind;
  Require(ParseSettingsFile(first, kind, again) == SettingsReadStatus::Complete);
  Require(SerializeSettingsFile(again) == first);
}

std::vector<std::uint8_t> WriteDocument(const LeadingArea& area, const plotdoc::PlotDocument& doc) {
  std::vector<std::uint8_t> bytes;
  ByteWriter out(bytes);
  WriteLeadingArea(out, area);
  plotdoc::WriteBody(out, doc);
  return bytes;
}

// The leading area and the body as a window reads them: false when refused.
bool ReadDocument(std::span<const std::uint8_t> bytes, LeadingArea& area, plotdoc::PlotDocument& doc) {
  ByteReader in(bytes);
  area.kind = kPlot2DKind;
  const std::int16_t code = ReadDocumentLeadingArea(in, kPlot2DKind, plotdoc::kVersion, area);
  if (code != 0) {
    Require(code == kErrCannotOpen || code == kErrNewerVersion);
    return false;
  }
  const std::uint16_t read = plotdoc::ReadBody(in, area.version, doc);
  Require(read == 0 || read == 11);
  return read == 0;
}

void MappingDocument(std::span<const std::uint8_t> bytes) {
  LeadingArea area;
  plotdoc::PlotDocument doc;
  if (!ReadDocument(bytes, area, doc)) return;
  area.version = plotdoc::kVersion;
  const std::vector<std::uint8_t> first = WriteDocument(area, doc);
  LeadingArea areaAgain;
  plotdoc::PlotDocument docAgain;
  Require(ReadDocument(first, areaAgain, docAgain));
  Require(WriteDocument(areaAgain, docAgain) == first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto target = static_cast<Target>(data[0] % TargetCount);
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  if (target == MappingDocumentFile)
    MappingDocument(rest);
  else
    SettingsFile(target, rest);
  return 0;
}

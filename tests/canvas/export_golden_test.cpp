// One small picture exported in each format, byte for byte. With the
// environment variable KV_UPDATE_GOLDEN set the files are written instead.
#include "export_test_support.h"
#include "../support/test_data_dir.h"

namespace {

using kvtest::ExportTest;

// The name serves both as the file written to the temporary folder and as the golden file under
// the test data; the message is the text logged after a successful export.
struct GoldenCase {
  ExportWriter::Format format;
  const char* name;
  const char* message;
};

class ExportGolden : public kvtest::ExportTest, public ::testing::WithParamInterface<GoldenCase> {};

// ExportTest pins the clock and the screen's resolution, so neither can change the bytes from one
// run to the next.
TEST_P(ExportGolden, PictureMatchesItsGoldenFile) {
  const GoldenCase& c = GetParam();
  const std::string written = kvtest::ReadFile(Export(c.format, c.name));
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(platform::MessageLog::Take(),
            (std::vector<platform::LoggedMessage>{{platform::Utf8ToCp1252("éxito"), c.message}}));
  const std::string golden = std::string(KV_TEST_DATA_DIR) + "/export/" + c.name;
  // An empty export has already stopped the test above, so it cannot replace a golden file. The
  // early return skips the comparison, which would only compare the file with itself.
  if (qEnvironmentVariableIsSet("KV_UPDATE_GOLDEN")) {
    QFile out(QString::fromStdString(golden));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(written.data(), static_cast<qint64>(written.size()));
    return;
  }
  EXPECT_EQ(written, kvtest::ReadFile(golden));
}

// Cutting the 8 characters of "picture." leaves svg, eps and tex as test names. A new case needs a
// prefix of the same length and a rest of letters, digits or underscores, which is what GoogleTest
// accepts.
INSTANTIATE_TEST_SUITE_P(Formats, ExportGolden,
                         ::testing::Values(GoldenCase{ExportWriter::Format::Svg, "picture.svg", "SVG archivo guardado"},
                                           GoldenCase{ExportWriter::Format::Eps, "picture.eps", "EPS archivo guardado"},
                                           GoldenCase{ExportWriter::Format::PicTeX, "picture.tex",
                                                      "PiCTeX archivo guardado"}),
                         [](const auto& info) { return std::string(info.param.name).substr(8); });

TEST_F(ExportTest, EveryLineEndsWithCrLf) {
  for (auto format : {ExportWriter::Format::Svg, ExportWriter::Format::Eps, ExportWriter::Format::PicTeX}) {
    const std::string text = kvtest::ReadFile(Export(format, "lines." + std::to_string(static_cast<int>(format))));
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    for (std::size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1))
      ASSERT_EQ(text[i - 1], '\r') << "at byte " << i;
  }
}

}  // namespace

// A world window with one small picture (grid, axes with arrows and names,
// a curve, a marker, a note) and the scripted runs of its three exports.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <optional>
#include <string>

#include "canvas_test_support.h"
#include "platform/Clock.h"
#include "platform/Codepage.h"
#include "platform/Dc.h"

namespace kvtest {

inline constexpr std::int16_t kCurveColor = 4;  // red
inline constexpr int kExportWidth = 201;
inline constexpr int kExportHeight = 161;

class ExportWin : public WorldWin {
 public:
  std::string noteText = "nota";
  bool withMarker = true;

  ExportWin() {
    Axes().SetShown(true);
    Labels().SetScaleBits(3);
    Grid().SetStyle(31);  // rectangular, all quadrants
    Axes().SetArrows(true);
    Axes().SetSolidArrows(true);
    Axes().SetNamesShown(true);
    NumberFormat().SetDecimals(3);
  }

  // The picture, on the screen and, while an export runs, in its file.
  void Picture(platform::Dc& dc) {
    PaintPicture(dc);
    PaintGridAndAxes(dc);
    LdPoint2 points[13];
    std::uint8_t solid[13];
    for (int i = 0; i <= 12; ++i) {
      const long double x = -3 + 0.5L * i;
      points[i] = {x, x * x / 2 - 2};
      solid[i] = 1;
    }
    const platform::Pen oldPen = dc.SelectPen(MakePen(PenCode(kCurveColor, 2), 0));
    DrawWorldPolyline(dc, points, solid, 12, 0);
    dc.SelectPen(oldPen);
    if (withMarker) {
      const LdPoint2 at{2, 2};
      Twins().PointMarker(at, 3, 3, GetColor(kCurveColor));
      DrawMarker(dc, at, 1, 3);
    }
    const platform::LogFont oldFont = dc.SelectFont(Fonts()[kDefaultTextSlot].font);
    DrawLabelAt(dc, noteText, {-4, 3}, 1, -1, 0, kDefaultTextSlot);
    dc.SelectFont(oldFont);
  }

  void PaintPicTeX() override {
    RunExport(ExportWriter::Format::PicTeX, [this](platform::Dc& dc) { Picture(dc); });
  }
  void PaintEps() override {
    Exports().SetCreator("Kurvato test");
    RunExport(ExportWriter::Format::Eps, [this](platform::Dc& dc) { Picture(dc); });
  }
  void PaintSvg() override {
    Exports().SetTitle("Kurvato test");
    RunExport(ExportWriter::Format::Svg, [this](platform::Dc& dc) { Picture(dc); });
  }

  // The screen picture of the plot area.
  QImage Screen() {
    QImage image(TargetWidth(), TargetHeight(), QImage::Format_RGB32);
    platform::Dc dc(image);
    PaintBackground(dc);
    Picture(dc);
    return image;
  }
};

struct ExportTest : ::testing::Test {
  ExportTest() {
    platform::PinScreenCaps(platform::DeviceCaps{1024, 768, 271, 203, 96, 96});
    platform::Clock::Pin(QDateTime(QDate(2026, 12, 12), QTime(12, 0)));
    win = new ExportWin();
    win->Create();
    win->SetClientSize(kExportWidth, kExportHeight);
    win->SetupView();
    platform::MessageLog::Clear();
  }
  ~ExportTest() override {
    delete win;
    platform::Clock::Unpin();
    platform::UnpinScreenCaps();
  }

  std::string PathOf(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }

  // Runs the export of `format` to `name` in the temporary folder, the
  // dialogs answered with OK; PicTeX in `texStyle`.
  std::string Export(ExportWriter::Format format, const std::string& name, int texStyle = 1) {
    const std::string path = PathOf(name);
    StrictScript script;
    script.ExpectSaveFile(path);
    switch (format) {
      case ExportWriter::Format::PicTeX:
        script.Expect("PICTEX").SetCheck(251 + texStyle, 1).Press(1);
        win->Command(70);
        break;
      case ExportWriter::Format::Eps: win->Command(85); break;
      case ExportWriter::Format::Svg:
        script.Expect("SVG").Press(1);
        win->Command(87);
        break;
    }
    return path;
  }

  QTemporaryDir dir;
  ExportWin* win;
};

inline std::string ReadFile(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

inline bool FileExists(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }

inline bool HaveTool(const char* name) { return !QStandardPaths::findExecutable(name).isEmpty(); }

// Runs a program; its exit code, or nullopt when it did not run or finish.
inline std::optional<int> RunTool(const QString& program, const QStringList& args, const QString& workDir = {},
                                  QByteArray* output = nullptr) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  if (!workDir.isEmpty()) p.setWorkingDirectory(workDir);
  p.start(program, args);
  if (!p.waitForStarted() || !p.waitForFinished(120000)) return std::nullopt;
  if (output != nullptr) *output = p.readAll();
  if (p.exitStatus() != QProcess::NormalExit) return std::nullopt;
  return p.exitCode();
}

// What a consumer of the format renders from an exported file into the
// PNG file `png`: rsvg-convert for SVG, Ghostscript (96 dpi, cropped to the
// bounding box) for EPS. The tool's exit code as RunTool gives it.
inline std::optional<int> RenderSvg(const std::string& svg, const QString& png, QByteArray* output) {
  return RunTool("rsvg-convert", {"-o", png, QString::fromStdString(svg)}, {}, output);
}
inline std::optional<int> RenderEps(const std::string& eps, const QString& png, QByteArray* output) {
  return RunTool("gs",
                 {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-r96", "-sDEVICE=png16m",
                  "-sOutputFile=" + png, QString::fromStdString(eps)},
                 {}, output);
}

// Share of the screen's pixels of colour c that have a like pixel within
// `radius` in the rendered file (0 when the screen has too few of them).
inline double MatchedShare(const QImage& screen, const QImage& rendered, QColor c, int radius) {
  const auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 90 && std::abs(a.green() - b.green()) <= 90 &&
           std::abs(a.blue() - b.blue()) <= 90;
  };
  int total = 0, found = 0;
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x) {
      if (screen.pixelColor(x, y) != c) continue;
      ++total;
      bool hit = false;
      for (int dy = -radius; dy <= radius && !hit; ++dy)
        for (int dx = -radius; dx <= radius && !hit; ++dx)
          hit = rendered.valid(x + dx, y + dy) && near(rendered.pixelColor(x + dx, y + dy), c);
      found += hit ? 1 : 0;
    }
  return total < 20 ? 0 : static_cast<double>(found) / total;
}

}  // namespace kvtest

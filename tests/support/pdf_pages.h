// Printed pages as pixels: a PDF rasterised with Ghostscript, and the dark
// boxes found on a page. Tests that use it skip when Ghostscript is missing.
#pragma once

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <string>
#include <vector>

namespace kvtest {

// The Ghostscript program, or "" when it is not installed.
inline std::string FindGhostscript() { return QStandardPaths::findExecutable(QStringLiteral("gs")).toStdString(); }

// The pages of `pdf` at `dpi` in grey (or in colour), written beside it as page-N.png.
inline std::vector<QImage> RasterizePdf(const std::string& ghostscript, const std::string& pdf, int dpi,
                                        bool colour = false) {
  const QString pattern = QString::fromStdString(pdf) + QStringLiteral("-page-%d.png");
  QProcess gs;
  gs.start(QString::fromStdString(ghostscript),
           {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", colour ? "-sDEVICE=png16m" : "-sDEVICE=pnggray",
            QStringLiteral("-r%1").arg(dpi), "-o", pattern, QString::fromStdString(pdf)});
  std::vector<QImage> pages;
  if (!gs.waitForFinished(30000) || gs.exitCode() != 0) return pages;
  for (int i = 1;; ++i) {
    QImage page(QString(pattern).replace(QStringLiteral("%d"), QString::number(i)));
    if (page.isNull()) break;
    pages.push_back(page);
  }
  return pages;
}

struct Box {
  int left, top, width, height;
};

inline constexpr int kDarkLevel = 128;

inline bool IsDark(const QImage& page, int x, int y) { return qGray(page.pixel(x, y)) < kDarkLevel; }

// The dark boxes of a page image, found row by row from the top-left.
inline std::vector<Box> DarkBoxes(const QImage& page) {
  std::vector<Box> boxes;
  auto inside = [&](int x, int y) {
    for (const Box& b : boxes) {
      if (x >= b.left && x < b.left + b.width && y >= b.top && y < b.top + b.height) return true;
    }
    return false;
  };
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if (!IsDark(page, x, y) || inside(x, y)) continue;
      int right = x;
      while (right + 1 < page.width() && IsDark(page, right + 1, y)) ++right;
      int bottom = y;
      while (bottom + 1 < page.height() && IsDark(page, x, bottom + 1)) ++bottom;
      boxes.push_back({x, y, right - x + 1, bottom - y + 1});
    }
  }
  return boxes;
}

}  // namespace kvtest

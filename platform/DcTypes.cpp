/*
 * Converts colours and pen codes to and from their Qt or numeric forms, and supplies the screen's
 * capabilities. Pinned capabilities take precedence over the real screen until they are unpinned.
 */
#include "platform/DcTypes.h"

#include <QColor>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <optional>

namespace platform {
namespace {

std::optional<DeviceCaps>& PinnedScreenCaps() {
  static std::optional<DeviceCaps> pinned;
  return pinned;
}

}  // namespace

QColor ToQColor(ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

ColorRef FromQColor(const QColor& c) {
  // Colours held in another model, such as HSV, are converted first; alpha is dropped.
  const QColor rgb = c.toRgb();
  return Rgb(rgb.red(), rgb.green(), rgb.blue());
}

PenStyle Pen::StyleFromCode(int code) {
  switch (code) {
    case static_cast<int>(PenStyle::Dash): return PenStyle::Dash;
    case static_cast<int>(PenStyle::Dot): return PenStyle::Dot;
    case static_cast<int>(PenStyle::DashDot): return PenStyle::DashDot;
    case static_cast<int>(PenStyle::DashDotDot): return PenStyle::DashDotDot;
    case static_cast<int>(PenStyle::Null): return PenStyle::Null;
    // Unknown codes fall back to a solid pen.
    default: return PenStyle::Solid;
  }
}

DeviceCaps ScreenCaps() {
  if (PinnedScreenCaps()) return *PinnedScreenCaps();
  DeviceCaps caps;
  // There is a primary screen to ask for only under a GUI application; with none, or with a plain
  // QCoreApplication, the defaults of DeviceCaps are returned.
  const QScreen* screen =
      qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
  if (screen == nullptr) return caps;
  const QSize size = screen->size();
  const QSizeF mm = screen->physicalSize();
  caps.horzRes = size.width();
  caps.vertRes = size.height();
  // A display may report no physical size, in which case the default millimetres stay.
  if (mm.width() > 0 && mm.height() > 0) {
    caps.horzSizeMm = static_cast<int>(std::lround(mm.width()));
    caps.vertSizeMm = static_cast<int>(std::lround(mm.height()));
  }
  caps.logPixelsX = static_cast<int>(std::lround(screen->logicalDotsPerInchX()));
  caps.logPixelsY = static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
  return caps;
}

void PinScreenCaps(const DeviceCaps& caps) { PinnedScreenCaps() = caps; }
void UnpinScreenCaps() { PinnedScreenCaps().reset(); }

}  // namespace platform

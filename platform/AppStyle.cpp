#include "platform/AppStyle.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>

#include <algorithm>

namespace platform {
namespace {

// The overflow button of a menu bar (shown whenever a window is narrower
// than its menus): two chevrons pointing the way the menus continue, drawn
// rather than read from the style's image files. Reading those files would
// be the first image read of the process, which loads every image plugin
// and its libraries, a few milliseconds of a start.
class ChevronIcon : public QIconEngine {
 public:
  explicit ChevronIcon(bool horizontal) : horizontal_(horizontal) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    const QPalette::ColorGroup group = mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
    const qreal side = std::min(rect.width(), rect.height());
    const QPointF centre = QRectF(rect).center();
    const qreal half = side * 0.2;    // half the height of a chevron
    const qreal depth = side * 0.14;  // from its open side to its tip
    const qreal step = side * 0.13;   // from the middle to each chevron
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QGuiApplication::palette().color(group, QPalette::WindowText), std::max<qreal>(1.0, side / 12),
                         Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const qreal offset : {-step, step}) {
      // Drawn pointing right, about the middle; turned for a vertical bar.
      const QPointF points[3] = {{offset - depth / 2, -half}, {offset + depth / 2, 0}, {offset - depth / 2, half}};
      QPointF placed[3];
      for (int k = 0; k < 3; ++k)
        placed[k] = centre + (horizontal_ ? points[k] : QPointF(points[k].y(), points[k].x()));
      painter->drawPolyline(placed, 3);
    }
    painter->restore();
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
  bool isNull() override { return false; }
  QIconEngine* clone() const override { return new ChevronIcon(horizontal_); }
  QString key() const override { return QStringLiteral("kurvato-chevron-icon"); }

 private:
  bool horizontal_;
};

class AppStyle : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
      return QIcon(new ChevronIcon(which == SP_ToolBarHorizontalExtensionButton));
    return QProxyStyle::standardIcon(which, option, widget);
  }
};

}  // namespace

QStyle* NewAppStyle() { return new AppStyle; }

}  // namespace platform

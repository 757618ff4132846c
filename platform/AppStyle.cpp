#include "platform/AppStyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QProxyStyle>

namespace platform {
namespace {

// A style icon asked of the style when first drawn or measured. Every menu
// bar makes its overflow button with the style's arrow, and reading that
// icon's files is the first image read of a process: it loads the image
// plugins, a few milliseconds of the start, for a button shown only when
// the menus do not fit.
class DeferredStyleIcon : public QIconEngine {
 public:
  DeferredStyleIcon(const QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().pixmap(size, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Icon().availableSizes(mode, state);
  }
  bool isNull() override { return Icon().isNull(); }
  QIconEngine* clone() const override { return new DeferredStyleIcon(style_, which_); }
  QString key() const override { return QStringLiteral("kurvato-deferred-style-icon"); }

 private:
  const QIcon& Icon() {
    if (!made_) {
      icon_ = style_->standardIcon(which_);
      made_ = true;
    }
    return icon_;
  }

  const QStyle* style_;
  QStyle::StandardPixmap which_;
  QIcon icon_;
  bool made_ = false;
};

class AppStyle : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
      return QIcon(new DeferredStyleIcon(baseStyle(), which));
    return QProxyStyle::standardIcon(which, option, widget);
  }
};

}  // namespace

QStyle* NewAppStyle() { return new AppStyle; }

}  // namespace platform

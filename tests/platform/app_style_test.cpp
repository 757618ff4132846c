// The application's style draws what the platform's style draws, except the
// overflow arrows of menu bars, which it draws itself; a menu bar too narrow
// for its menus shows that arrow.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyle>
#include <QToolButton>

#include <memory>

#include "platform/AppStyle.h"

namespace {

// The rightmost inked column of a row, or -1.
int RightmostInk(const QImage& image, int y) {
  for (int x = image.width() - 1; x >= 0; --x)
    if (qAlpha(image.pixel(x, y)) > 64) return x;
  return -1;
}

QImage Transposed(const QImage& image) {
  QImage out(image.height(), image.width(), image.format());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) out.setPixel(y, x, image.pixel(x, y));
  return out;
}

}  // namespace

TEST(AppStyle, OtherIconsAreThePlatformStylesOwn) {
  const std::unique_ptr<QStyle> ours(platform::NewAppStyle());
  auto* proxy = dynamic_cast<QProxyStyle*>(ours.get());
  ASSERT_NE(proxy, nullptr);
  const QStyle* base = proxy->baseStyle();
  for (const QStyle::StandardPixmap which : {QStyle::SP_ArrowLeft, QStyle::SP_MessageBoxWarning}) {
    SCOPED_TRACE(static_cast<int>(which));
    EXPECT_EQ(ours->standardIcon(which).pixmap(16, 16).toImage(), base->standardIcon(which).pixmap(16, 16).toImage());
  }
}

TEST(AppStyle, OverflowArrowsAreChevronsPointingOn) {
  const std::unique_ptr<QStyle> ours(platform::NewAppStyle());
  const QIcon across = ours->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
  const QIcon down = ours->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton);
  ASSERT_FALSE(across.isNull());
  ASSERT_FALSE(down.isNull());
  for (const int size : {16, 24}) {
    SCOPED_TRACE(size);
    const QImage right = across.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(right.size(), QSize(size, size));
    // Ink near the middle row reaches further right than near the top of
    // the chevrons: their tips point right.
    int top = -1;
    for (int y = 0; y < size && top < 0; ++y)
      if (RightmostInk(right, y) >= 0) top = y;
    ASSERT_GE(top, 0) << "no ink";
    EXPECT_GT(RightmostInk(right, size / 2), RightmostInk(right, top) + size / 16);
    // The vertical arrow is the same drawing turned to point down.
    const QImage below = down.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage turned = Transposed(right);
    int differing = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) differing += std::abs(qAlpha(below.pixel(x, y)) - qAlpha(turned.pixel(x, y))) > 32;
    EXPECT_LE(differing, size / 4);
    // Disabled, it is drawn in the disabled text colour.
    const QImage grey = across.pixmap(QSize(size, size), QIcon::Disabled).toImage();
    EXPECT_NE(grey, right.convertToFormat(grey.format()));
  }
}

TEST(AppStyle, ANarrowMenuBarShowsItsOverflowArrow) {
  // A menu bar takes its overflow arrow from the application's style.
  const QString previous = QApplication::style()->name();
  QStyle* style = platform::NewAppStyle();
  QApplication::setStyle(style);
  QMainWindow window;
  for (int k = 0; k < 12; ++k) window.menuBar()->addMenu(QStringLiteral("Menú número %1").arg(k));
  window.resize(240, 120);
  window.show();
  QApplication::processEvents();
  const auto* button = window.menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isVisible());
  const QImage arrow = style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16, 16).toImage();
  ASSERT_FALSE(arrow.isNull());
  EXPECT_EQ(button->icon().pixmap(16, 16).toImage(), arrow);
  QApplication::setStyle(previous);
}

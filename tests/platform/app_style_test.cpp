// The application's style draws what the platform's style draws: the icons
// it makes late are the same pictures, and a menu bar too narrow for its
// menus still shows its overflow arrow.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyle>
#include <QToolButton>

#include <memory>

#include "platform/AppStyle.h"

TEST(AppStyle, IconsMadeLateAreThePlatformStylesOwn) {
  const std::unique_ptr<QStyle> ours(platform::NewAppStyle());
  auto* proxy = dynamic_cast<QProxyStyle*>(ours.get());
  ASSERT_NE(proxy, nullptr);
  const QStyle* base = proxy->baseStyle();
  for (const QStyle::StandardPixmap which :
       {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
        QStyle::SP_ArrowLeft, QStyle::SP_MessageBoxWarning}) {
    SCOPED_TRACE(static_cast<int>(which));
    const QIcon late = ours->standardIcon(which);
    const QIcon now = base->standardIcon(which);
    ASSERT_FALSE(late.isNull());
    EXPECT_EQ(late.availableSizes(), now.availableSizes());
    EXPECT_EQ(late.pixmap(16, 16).toImage(), now.pixmap(16, 16).toImage());
    const QIcon copy = late;  // copies share the picture made
    EXPECT_EQ(copy.pixmap(24, 24).toImage(), now.pixmap(24, 24).toImage());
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
  const QStyle* base = dynamic_cast<QProxyStyle*>(style)->baseStyle();
  const QImage arrow = base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16, 16).toImage();
  ASSERT_FALSE(arrow.isNull());
  EXPECT_EQ(button->icon().pixmap(16, 16).toImage(), arrow);
  QApplication::setStyle(previous);
}

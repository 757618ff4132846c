// A picture pasted under a window's plot shows at once, and goes at once
// when it is cut: shared by the 2D and 3D windows' tests.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "platform/Clipboard.h"
#include "shell/TPreWin.h"

namespace kvtest {

// `w` holds a plot and is painted; the pasted picture covers its corner.
template <class Win>
void ExpectPastedBitmapShowsAtOnceAndGoesWhenCut(Win& w) {
  w.UpdateWindow();
  const QRgb background = w.ScreenImage().pixel(10, 10);
  QImage image(50, 40, QImage::Format_RGB32);
  image.fill(Qt::red);
  platform::Clipboard::SetImage(image);
  ASSERT_TRUE(w.Command(kCmPasteBitmap));
  w.UpdateWindow();
  EXPECT_EQ(w.ScreenImage().pixel(10, 10), qRgb(255, 0, 0));
  ASSERT_TRUE(w.Command(kCmCutBitmap));
  w.UpdateWindow();
  EXPECT_EQ(w.ScreenImage().pixel(10, 10), background);
}

}  // namespace kvtest

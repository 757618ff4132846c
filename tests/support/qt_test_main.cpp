// Test entry for tests that need a Qt application (offscreen, no display).
#include <gtest/gtest.h>

#include <QApplication>

#include "result_file.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return kvtest::RunAllTests();
}

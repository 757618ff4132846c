// Test entry for tests without a Qt application.
#include <gtest/gtest.h>

#include "result_file.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return kvtest::RunAllTests();
}

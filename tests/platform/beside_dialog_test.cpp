// Where a window shown from a modal dialog stands: beside the dialog where
// it has room, else where it hides none of the dialog's buttons.
#include <gtest/gtest.h>

#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

#include "platform/BesideDialog.h"

namespace {

const QRect kScreen(0, 0, 1600, 1000);

// A dialog with OK and cancel in its bottom right corner.
std::vector<QRect> CornerButtons(const QRect& d) {
  return {QRect(d.right() - 240, d.bottom() - 45, 100, 30), QRect(d.right() - 120, d.bottom() - 45, 100, 30)};
}

struct Case {
  const char* name;
  QRect area;
  QRect dialog;
  std::vector<QRect> buttons;
  QSize size;
  std::optional<QPoint> at;  // where it must stand, when only one place will do
  bool keepsSize = true;
};

TEST(BesideDialog, StandsWhereItHidesNoneOfTheButtons) {
  const QRect wide(350, 150, 900, 700);     // no room beside it for the help
  const QRect narrow(100, 100, 600, 500);   // room on its right
  const QRect onRight(900, 100, 600, 500);  // room on its left only
  const QRect tall(300, 0, 1000, 500);      // room below only
  const QRect low(300, 500, 1000, 500);     // room above only
  const QRect whole(0, 0, 1600, 1000);      // the whole screen
  // Buttons at the edges and in the middle of a dialog filling the screen:
  // a place of the help's size hides one of them wherever it stands.
  const std::vector<QRect> spread = {QRect(700, 10, 100, 30), QRect(700, 960, 100, 30), QRect(10, 480, 100, 30),
                                     QRect(1490, 480, 100, 30), QRect(700, 480, 100, 30)};
  // Free places of the help's size only between them.
  const std::vector<QRect> apart = {QRect(700, 10, 100, 30), QRect(700, 960, 100, 30), QRect(10, 480, 100, 30),
                                    QRect(1490, 480, 100, 30)};
  const std::vector<Case> cases = {
      {"room on the right", kScreen, narrow, CornerButtons(narrow), {500, 400}, QPoint(700, 100)},
      {"room on the left only", kScreen, onRight, CornerButtons(onRight), {500, 400}, QPoint(400, 100)},
      {"room below only", kScreen, tall, CornerButtons(tall), {798, 400}, QPoint(300, 500)},
      {"room above only", kScreen, low, CornerButtons(low), {798, 400}, QPoint(300, 100)},
      {"no side has room", kScreen, wide, CornerButtons(wide), {798, 615}, std::nullopt},
      {"buttons along the right edge",
       kScreen,
       wide,
       {QRect(1140, 170, 100, 30), QRect(1140, 210, 100, 30), QRect(1140, 250, 100, 30)},
       {798, 615},
       std::nullopt},
      {"buttons in the middle of the bottom",
       kScreen,
       wide,
       {QRect(700, 800, 100, 30), QRect(820, 800, 100, 30)},
       {798, 615},
       std::nullopt},
      {"a dialog filling the screen", kScreen, whole, CornerButtons(whole), {798, 615}, std::nullopt},
      {"a place of its size between the buttons", kScreen, whole, apart, {798, 615}, std::nullopt},
      {"no place of its size", kScreen, whole, spread, {798, 615}, std::nullopt, false},
      {"larger than the screen", kScreen, wide, CornerButtons(wide), {2000, 1200}, std::nullopt, false},
      {"a screen not at the origin",
       QRect(1600, 0, 1600, 1000),
       wide.translated(1600, 0),
       CornerButtons(wide.translated(1600, 0)),
       {798, 615},
       std::nullopt},
  };
  for (const Case& c : cases) {
    const QRect frame = platform::PlaceBesideDialog(c.area, c.dialog, c.buttons, c.size);
    EXPECT_TRUE(c.area.contains(frame)) << c.name;
    EXPECT_FALSE(frame.isEmpty()) << c.name;
    for (const QRect& b : c.buttons) EXPECT_FALSE(frame.intersects(b)) << c.name;
    if (c.keepsSize) {
      EXPECT_EQ(frame.size(), c.size) << c.name;
    }
    if (c.at) {
      EXPECT_EQ(frame.topLeft(), *c.at) << c.name;
    }
  }
}

// Where it must cover part of the dialog, it covers as little as it can:
// the help beside the wide dialog leaves most of the dialog's fields seen.
TEST(BesideDialog, CoversTheLeastOfTheDialogItMust) {
  const QRect wide(350, 150, 900, 700);
  const QRect frame = platform::PlaceBesideDialog(kScreen, wide, CornerButtons(wide), {798, 615});
  const QRect covered = frame.intersected(wide);
  // Pushed into a corner of the screen: at most the dialog's margin beyond
  // the room beside it.
  EXPECT_LE(covered.width() * covered.height(), (798 - 350) * (615 - 150));
}

}  // namespace

// Where a window shown from a modal dialog stands: beside the dialog where
// it has room, else where it hides none of the dialog's buttons; its whole
// frame, the title bar a window manager draws above it included, from the
// first showing, when its own border is not known yet.
#include <gtest/gtest.h>

#include <QMargins>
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
  QSize size;                // of the frame
  std::optional<QPoint> at;  // where the frame must stand, when only one place will do
  bool keepsSize = true;
};

// The borders of a window manager that draws a title bar above a window and
// a thin line around it, and a thicker bottom edge (a grip) on windows a
// user may resize.
const QMargins kDialogBorder(1, 20, 1, 1);
const QMargins kWindowBorder(1, 20, 1, 5);

// What the frames on the screen tell of the border the window will have.
struct Borders {
  const char* name;
  QMargins drawn;  // the window's, as the window manager will draw it
  platform::KnownBorders known;
};

const Borders kBorders[] = {
    {"no window manager", {}, {}},
    {"first showing", kWindowBorder, {{}, kDialogBorder, {kWindowBorder}, {}}},
    {"first showing, the dialog's owner hidden", kWindowBorder, {{}, kDialogBorder, {{}}, kWindowBorder}},
    {"shown before", kWindowBorder, {kWindowBorder, kDialogBorder, {kWindowBorder}, kWindowBorder}},
    {"no frame around but the last shown", kWindowBorder, {{}, {}, {}, kWindowBorder}},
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
  for (const Borders& border : kBorders) {
    for (const Case& c : cases) {
      const std::string name = std::string(c.name) + ", " + border.name;
      const QRect client =
          platform::PlaceBesideDialog(c.area, c.dialog, c.buttons, c.size.shrunkBy(border.drawn), border.known);
      EXPECT_FALSE(client.isEmpty()) << name;
      const QRect frame = client.marginsAdded(border.drawn);
      EXPECT_TRUE(c.area.contains(frame)) << name << ": the title bar or a border off the screen";
      for (const QRect& b : c.buttons) EXPECT_FALSE(frame.intersects(b)) << name;
      if (c.keepsSize) {
        EXPECT_EQ(frame.size(), c.size) << name;
      }
      if (c.at) {
        EXPECT_EQ(frame.topLeft(), *c.at) << name;
      }
    }
  }
}

// Where it must cover part of the dialog, it covers as little as it can:
// the help beside the wide dialog leaves most of the dialog's fields seen.
TEST(BesideDialog, CoversTheLeastOfTheDialogItMust) {
  const QRect wide(350, 150, 900, 700);
  const QRect frame = platform::PlaceBesideDialog(kScreen, wide, CornerButtons(wide), {798, 615}, {});
  const QRect covered = frame.intersected(wide);
  // Pushed into a corner of the screen: at most the dialog's margin beyond
  // the room beside it.
  EXPECT_LE(covered.width() * covered.height(), (798 - 350) * (615 - 150));
}

}  // namespace

// The 2D window's view settings in its settings file: where each slot lies,
// the range check of every slot, and the values the program writes itself.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plot2d/ViewSettingsBlock.h"

namespace {

using S = ViewSettings::Slot;

// Settings a user could have chosen, every one inside its range.
ViewSettings SampleSettings() {
  // Slots not named below keep the values a new ViewSettings has, and the round trip compares
  // those too. Several values sit on the edge of their range, such as 512 steps per unit and 20
  // grid subdivisions, so a limit that is one too tight shows up.
  ViewSettings v;
  const std::pair<S, std::int32_t> values[] = {
      {S::FontWord, 123456},     {S::FreehandPen, 4},     {S::AxesPrintWidth, 3}, {S::MarkerStep, 9},
      {S::TraceSteps, 1500},     {S::TickPlaceX, 1},      {S::Decimals, 7},       {S::MinusSignOn, 1},
      {S::MinusChar, 45},        {S::RiemannOverlay, 66}, {S::GridDialogFlag, 1}, {S::AxisNames, 1},
      {S::GridDialogNumber, 42}, {S::FieldWidth, 12},     {S::TickDigitsX, -13},  {S::TickDigitsY, 21},
      {S::GridStyle, 80},        {S::AxesPlacement, 5},   {S::GridSubdivX, 4},    {S::GridSubdivY, 20},
      {S::StepsPerUnit, 512},    {S::GridPenWidth, 2},    {S::GridPrintWidth, 5}, {S::InfiniteSlopeStop, 1},
      {S::AxesPenWidth, 3},      {S::PiChar, 112},        {S::SquareView, 1},     {S::FillInequalities, 1}};
  for (auto [slot, value] : values) v[slot] = value;
  v.Value(ViewSettings::AnimationReal) = 2.5L;
  v.Value(ViewSettings::ZoomFactor) = 1.25L;
  v.Value(ViewSettings::RightZoomFactor) = 0.5L;
  v.Value(ViewSettings::ScrollStep) = 0.2L;
  return v;
}

TEST(ViewSettingsBlock, ChosenSettingsComeBackUnchanged) {
  const ViewSettings chosen = SampleSettings();
  SettingsBlock block;
  StoreViewBlock(chosen, block);
  const ViewSettings back = RestoreViewBlock(block);
  for (int k = 1; k <= ViewSettings::SlotCount; ++k) {
    // These two slots do not carry the window's value through the block: the first reads back as
    // 0, and in place of the second a fixed mark is written. Comparing them would fail by design.
    if (k == S::LinkedColours || k == S::LineStyleMark) continue;
    EXPECT_EQ(back.values[static_cast<std::size_t>(k)], chosen.values[static_cast<std::size_t>(k)]) << "slot " << k;
  }
  EXPECT_TRUE(back.gridDialogFlagRead);
  // A tolerance is needed because the scroll step is stored less 0.05 and has 0.05 added on
  // reading, which can change its last digits.
  for (int r = 0; r < ViewSettings::RealCount; ++r)
    EXPECT_NEAR(back.reals[static_cast<std::size_t>(r)], chosen.reals[static_cast<std::size_t>(r)], 1e-18L) << r;
}

TEST(ViewSettingsBlock, SlotsLieInTheSettingsBodyArrays) {
  SettingsBlock block;
  // These two entries belong to other parts of the settings. They are filled beforehand to show
  // that storing the view block leaves them alone.
  block.ints[0][0] = 400;  // the animation delay of the base window
  block.ints[0][2] = 24;   // a curve colour
  ViewSettings v = SampleSettings();
  v[S::MinusSignOn] = 5;  // a flag goes as 1
  StoreViewBlock(v, block);
  EXPECT_EQ(block.ints[0][0], 400);
  EXPECT_EQ(block.ints[0][2], 24);
  // The slots run on through the integer arrays of 21 entries, starting at entry 19 of the first.
  // For slot n take n + 18: the quotient by 21 is the array and the remainder the entry. Slot 24
  // gives 42, so array 2, entry 0; slot 44 gives 62, so array 2, entry 20.
  EXPECT_EQ(block.ints[0][19], 123456);  // slot 1
  EXPECT_EQ(block.ints[1][0], 4);        // slot 3
  EXPECT_EQ(block.ints[1][7], 1);        // slot 10
  // The mark the program writes itself, whatever slot 13 held in the settings.
  EXPECT_EQ(block.ints[1][10], 32000);   // slot 13
  EXPECT_EQ(block.ints[2][0], 5);        // slot 24
  EXPECT_EQ(block.ints[2][20], 1);       // slot 44
  EXPECT_EQ(block.lds[1][0], 2.5L);
  EXPECT_EQ(block.lds[1][1], 1.25L);
  EXPECT_EQ(block.lds[1][2], 0.5L);
  EXPECT_NEAR(block.lds[1][7], 0.15L, 1e-18L);  // the scroll step less 0.05
}

TEST(ViewSettingsBlock, OutOfRangeSlotsComeBackAsTheirDefaults) {
  struct Case {
    S slot;
    std::int32_t stored;
    std::int32_t restored;
  };
  // Many of the values lie just past a limit: 513 steps per unit comes back as 12, while 512 in
  // the sample settings survives. The last row is a flag, where a value other than 0 reads as 1.
  const Case cases[] = {
      {S::FreehandPen, 0, 1},         {S::FreehandPen, 7, 1},     {S::AxesPrintWidth, 0, 2},
      {S::MarkerStep, 65, 3},         {S::MarkerStep, 0, 3},      {S::TraceSteps, 0, 400},
      {S::Decimals, 25, 5},           {S::Decimals, -1, 5},       {S::MinusChar, 20, 150},
      {S::MinusChar, 256, 150},       {S::RiemannOverlay, -3, 0}, {S::GridDialogNumber, 0, 10},
      {S::GridDialogNumber, 101, 10}, {S::GridStyle, -1, 15},     {S::AxesPlacement, 8, 0},
      {S::AxesPlacement, -1, 0},      {S::GridSubdivX, 21, 1},    {S::GridSubdivY, 0, 1},
      {S::StepsPerUnit, 513, 12},     {S::StepsPerUnit, 0, 12},   {S::GridPenWidth, 0, 1},
      {S::GridPrintWidth, 0, 2},      {S::AxesPenWidth, -4, 1},   {S::PiChar, 300, 227},
      {S::PiChar, 32, 227},           {S::BlackGraph, 77, 1},
  };
  for (const Case& c : cases) {
    // Each case starts from valid settings, so the slot under test is the one bad value in the
    // block.
    ViewSettings v = SampleSettings();
    v[c.slot] = c.stored;
    SettingsBlock block;
    StoreViewBlock(v, block);
    EXPECT_EQ(RestoreViewBlock(block)[c.slot], c.restored) << "slot " << int(c.slot) << " = " << c.stored;
  }
}

TEST(ViewSettingsBlock, FieldWidthFollowsTheRestoredDecimals) {
  ViewSettings v = SampleSettings();
  v[S::Decimals] = 25;  // back as 5
  v[S::FieldWidth] = 3;
  SettingsBlock block;
  StoreViewBlock(v, block);
  // The default width is the number of decimals plus 2. It is 5 + 2 = 7 here because the decimals
  // are restored first; taken from the stored 25 it would be 27.
  EXPECT_EQ(RestoreViewBlock(block)[S::FieldWidth], 7);
  v[S::Decimals] = 4;
  v[S::FieldWidth] = 101;
  StoreViewBlock(v, block);
  // A width that is too large is replaced in the same way, this time from 4 valid decimals: 4 + 2
  // = 6.
  EXPECT_EQ(RestoreViewBlock(block)[S::FieldWidth], 6);
}

TEST(ViewSettingsBlock, TheNewExampleOptionComesBackAsItsDefault) {
  ViewSettings v = SampleSettings();
  v[S::LineStyleMark] = 300;  // whatever the window held, the mark is written
  SettingsBlock block;
  StoreViewBlock(v, block);
  EXPECT_EQ(RestoreViewBlock(block).NewExampleOption(), 50);

  // Another writer's value in 1..1000 is taken; the grid-dialog flag then is
  // not read.
  block.ints[1][10] = 300;
  // The same block is read again with the mark overwritten in its place, slot 13. The grid-dialog
  // flag in it is still 1 from the sample settings, so the 0 below shows that it was skipped.
  const ViewSettings other = RestoreViewBlock(block);
  EXPECT_EQ(other.NewExampleOption(), 300);
  EXPECT_FALSE(other.gridDialogFlagRead);
  EXPECT_EQ(other[S::GridDialogFlag], 0);
}

TEST(ViewSettingsBlock, RealsOutsideTheirRangeComeBackUsable) {
  SettingsBlock block;  // all zero
  ViewSettings v = RestoreViewBlock(block);
  EXPECT_EQ(v.Value(ViewSettings::ZoomFactor), 1.01L);
  // A stored 0 stands for a scroll step of 0.05, the amount added on reading.
  EXPECT_NEAR(v.Value(ViewSettings::ScrollStep), 0.05L, 1e-18L);

  // A NaN makes every ordered comparison false, so a check that merely asks whether the value is
  // too small or too large would let it through. The infinities test the two open ends.
  block.lds[1][1] = std::numeric_limits<long double>::quiet_NaN();
  block.lds[1][7] = std::numeric_limits<long double>::infinity();
  block.lds[1][0] = -std::numeric_limits<long double>::infinity();
  v = RestoreViewBlock(block);
  EXPECT_EQ(v.Value(ViewSettings::ZoomFactor), 1.01L);
  EXPECT_NEAR(v.Value(ViewSettings::ScrollStep), 0.05L, 1e-18L);
  // For this real the test asks for a finite number and fixes no particular default.
  EXPECT_TRUE(std::isfinite(v.Value(ViewSettings::AnimationReal)));
}

}  // namespace

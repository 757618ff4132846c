// The view settings a 2D window keeps in its settings file: 44 numbered
// integer slots and four reals, each restored with its range check. The
// window copies its fields in and out (TPlotCWin::StoreViewSettings and
// RestoreViewSettings); this part only places and checks the numbers.
//
// Place in the settings body: slots 1 and 2 are the last two entries of the
// first int array, slots 3 to 23 fill the second and slots 24 to 44 the
// third; the reals are entries 0, 1, 2 and 7 of the second long-double array.
#pragma once

#include <array>
#include <cstdint>

#include "shell/SettingsFile.h"

struct ViewSettings {
  // Slot numbers.
  enum Slot : int {
    FontWord = 1,
    LinkedColours = 2,  // first colour slot of the four linked windows, packed; not restored
    FreehandPen = 3,
    AxesPrintWidth = 4,
    MarkerStep = 5,
    TraceSteps = 6,
    TickPlaceX = 7,
    TickPlaceY = 8,
    Decimals = 9,
    MinusSignOn = 10,
    MinusChar = 11,
    RiemannOverlay = 12,
    LineStyleMark = 13,  // always 32000: the new-example option comes back as its default
    GridDialogFlag = 14,
    YAxisOption = 15,
    AxisNames = 16,
    GridMarks = 17,
    BlackGraph = 18,
    GridDialogNumber = 19,
    FieldWidth = 20,
    TickDigitsX = 21,
    TickDigitsY = 22,
    GridStyle = 23,
    AxesPlacement = 24,
    GridSubdivX = 25,
    GridSubdivY = 26,
    StepsPerUnit = 27,
    // 28 to 31 are zero
    GridPenWidth = 32,
    GridPrintWidth = 33,
    AbruptAngleStop = 34,
    InfiniteSlopeStop = 35,
    AxesPenWidth = 36,
    PolynomialCoordinates = 37,
    PiChar = 38,
    IntersectionDegrees = 39,
    SquareView = 40,
    SolidArrows = 41,
    // 42 is zero
    MaxResolution = 43,
    FillInequalities = 44,
    SlotCount = 44
  };
  enum Real : int { AnimationReal = 0, ZoomFactor = 1, RightZoomFactor = 2, ScrollStep = 3, RealCount = 4 };

  static constexpr std::int32_t kLineStyleMark = 32000;
  static constexpr std::int32_t kDefaultNewExampleOption = 50;
  static constexpr long double kScrollStepOffset = 0.05L;

  // Slot k at index k; index 0 is unused.
  std::array<std::int32_t, SlotCount + 1> values{};
  std::array<long double, RealCount> reals{};
  // Slot 14 was restored (slot 13 held the mark).
  bool gridDialogFlagRead = false;

  std::int32_t& operator[](Slot s) { return values[static_cast<std::size_t>(s)]; }
  std::int32_t operator[](Slot s) const { return values[static_cast<std::size_t>(s)]; }
  bool Flag(Slot s) const { return (*this)[s] != 0; }
  long double& Value(Real r) { return reals[static_cast<std::size_t>(r)]; }
  long double Value(Real r) const { return reals[static_cast<std::size_t>(r)]; }
  // The new-example option read back from slot 13: the slot itself when it
  // lies in 1..1000, else 50 (as for the mark the writer stores).
  std::int32_t NewExampleOption() const;
};

// Writes the slots into the block; slot 13 gets the mark, flags go as 0 or 1,
// the scroll step minus 0.05. Entries outside the view slots are untouched.
void StoreViewBlock(const ViewSettings& view, SettingsBlock& block);
// Reads the slots back with every range check applied.
ViewSettings RestoreViewBlock(const SettingsBlock& block);

// What the equation dialog edits, kind by kind: for every control the record
// field behind it (through its named accessor), the accepted range, the
// message when a text is refused and the change it reports on OK.
#pragma once

#include <cstdint>
#include <limits>
#include <span>

#include "math/ExmpRec.h"
#include "shell/HelpTopics.h"
#include "shell/TFileMsgWin.h"

// Control ids of the "EQUA<kind>" templates.
namespace equa {
inline constexpr int kFormula1 = 211;  // edits 211..214 show formula texts 0..3
inline constexpr int kFormula2 = 212;
inline constexpr int kFormula3 = 213;
inline constexpr int kFormula4 = 214;
inline constexpr int kDensity = 215;
inline constexpr int kDivisions1 = 216;
inline constexpr int kDivisions2 = 217;
inline constexpr int kEquation = 218;
inline constexpr int kCuts1 = 219;
inline constexpr int kCuts2 = 220;
inline constexpr int kLow1 = 221;  // the domain: first and second lower bound,
inline constexpr int kLow2 = 222;  // then first and second upper bound
inline constexpr int kHigh1 = 223;
inline constexpr int kHigh2 = 224;
inline constexpr int kLength = 225;
inline constexpr int kRows = 226;
inline constexpr int kPenWidth = 227;
inline constexpr int kValue1 = 234;
inline constexpr int kValue2 = 235;
inline constexpr int kValue3 = 236;
inline constexpr int kRadio1 = 251;  // radio buttons 251..257
inline constexpr int kRadio4 = 254;
inline constexpr int kCheck1 = 271;  // check boxes 271..277
inline constexpr int kCheck2 = 272;
inline constexpr int kCheck3 = 273;
inline constexpr int kCheck4 = 274;
inline constexpr int kCheck5 = 275;
inline constexpr int kCheck6 = 276;
inline constexpr int kCheck7 = 277;
inline constexpr int kLabel1 = 281;  // labels 281..284
inline constexpr int kLabel2 = 282;
inline constexpr int kLabel3 = 283;
inline constexpr int kLabel4 = 284;

// Messages (string 400 + code) beside the common ones (shell/TFileMsgWin.h).
inline constexpr std::uint16_t kMsgNotUnderstood = 1;
inline constexpr std::uint16_t kMsgInconsistent = 6;
inline constexpr std::uint16_t kMsgPositive = 14;
inline constexpr std::uint16_t kMsgNoEquals = 112;
}  // namespace equa

// Bits of the change mask the dialog reports on OK.
namespace change {
inline constexpr std::uint32_t Recompile = 1;
inline constexpr std::uint32_t Look = 2;
inline constexpr std::uint32_t Data = 4;
inline constexpr std::uint32_t SegmentPoints = 8;
}  // namespace change

// An integer field of the record, whatever its width.
struct IntField {
  std::int32_t (*get)(ExmpRec&) = nullptr;
  void (*set)(ExmpRec&, std::int32_t) = nullptr;
};
using RealField = long double& (*)(ExmpRec&);
// What a check box shows and sets in the record, and the stored word it
// writes (what OK compares to report a change).
struct Toggle {
  bool (*get)(ExmpRec&) = nullptr;
  void (*set)(ExmpRec&, bool) = nullptr;
  std::int32_t (*word)(ExmpRec&) = nullptr;
};

// How a formula control is read on OK.
enum class FormulaRead : std::uint8_t {
  Plain,     // compiled, kept in its text
  Index,     // a single letter A..Z: the index of a series
  List,      // a list of numbers kept as typed, also in derived examples
  Point,     // "(k,m,n)": three formulas, kept without the brackets
  Equation,  // "left = right" whole in text 4, and its compiled form in its text
  Radius,    // r(t,u), which also writes the three coordinate formulas
  Never,     // shown only
};

struct FormulaRow {
  std::uint16_t id;
  ExmpTextSlot text;
  FormulaRead read = FormulaRead::Plain;
  bool (*when)(ExmpRec&) = nullptr;  // read only while this holds (null: always)
};

// How a number control is shown and read.
enum class NumberRead : std::uint8_t {
  Int,             // an integer in lo..hi
  Real,            // any number
  Positive,        // a number above 0
  Density,         // a non-zero integer in lo..hi
  MarkedDensity,   // the same; an "@" sets the density marker
  PenWidth,        // an integer in lo..hi; a trailing "@" makes it the window's default
  FieldLength,     // a length, possibly "value@letter", kept in tenths (at least lo)
  ArrowParameter,  // a number within the domain while the arrow is shown
  BandDivisions,   // divisions, possibly "n@code": bands around an axis
  GridCells,       // no control: the grid of the two divisions fits the buffer
  BandCells,       // the same for bands around an axis
  GridOrder,       // no control: the second division is not below the first
};

struct NumberRow {
  std::uint16_t id;
  NumberRead read;
  IntField whole{};
  RealField real = nullptr;
  std::int32_t lo = 0;
  std::int32_t hi = 0;
  std::uint16_t message = 0;  // shown when the value is refused
  std::uint32_t change = 0;
  std::int32_t shift = 0;  // stored = typed + shift
  std::int32_t shownMin = std::numeric_limits<std::int32_t>::min();
};

struct CheckRow {
  std::uint16_t id;
  Toggle toggle;
  bool shown;  // the box shows this field when the dialog opens
  std::uint32_t change;
};

// A group of radio buttons from `first`: set-up checks button
// min(max(shows, 0), maxShown) of the first `shownCount`; OK stores the index
// of the first checked button of `readCount`, or `none` (-1: nothing stored).
struct RadioRow {
  std::uint16_t first;
  std::uint8_t shownCount;
  std::uint8_t maxShown;
  std::uint8_t readCount;
  std::int8_t none;
  IntField shows;
  IntField stores;
  std::uint32_t change;
};

// How the bounds 221..224 are read.
enum class Domain : std::uint8_t {
  Plain,           // four numbers, the upper ones above the lower ones
  Marked,          // 202, 203: the first bound's marks ("1@@3")
  LockedOrView,    // 206: marks while locked, else the view's x range
  LockedOrPeriod,  // 201: the same, and unlocked the typed interval is the period
  Revolution,      // 307: "value@letter" into the generating curve's domain
};

// The labels and title a kind sets when the dialog opens.
enum class Labels : std::uint8_t { None, Parametric, Segment, Point, Revolution, Recursion, List };

// What only some kinds do.
namespace trait {
inline constexpr std::uint8_t Edited = 1;         // OK sets byte 56
inline constexpr std::uint8_t LineStyle = 2;      // the radio choice is also the line style
inline constexpr std::uint8_t StartPoints = 4;    // pen changes go to the traced pieces
inline constexpr std::uint8_t SegmentDots = 8;    // "puntos" is reported in the change mask
inline constexpr std::uint8_t CycloidTurns = 16;  // the turn ratios follow the radius
inline constexpr std::uint8_t ListCount = 32;     // the typed list is counted again
inline constexpr std::uint8_t FieldColour = 64;   // a fourth colour: the field's
inline constexpr std::uint8_t EdgeColour = 128;   // button 210: the painted patches' edges
}  // namespace trait

struct EquationForm {
  std::uint16_t kind;
  std::span<const FormulaRow> formulas;
  std::span<const NumberRow> numbers;
  std::span<const CheckRow> checks;
  std::span<const RadioRow> radios;
  Domain domain = Domain::Plain;
  Labels labels = Labels::None;
  std::uint8_t traits = 0;
  std::int16_t colourWord = 0;  // string the colour window shows
  std::int16_t fieldWord = 0;   // the same for the field colour
  std::int16_t helpWord = 0;    // string the help is searched for: the kind's entry
  // The window's help topic "ayuda" opens: the page of the menu the kind's
  // command is in.
  std::size_t helpTopic = kEquationsTopic;
};

// The form of `kind` (213: the polynomial form of 201); an empty form for a
// kind without a dialog.
const EquationForm& FormOfKind(std::uint16_t kind);
// Every form, for the tests.
std::span<const EquationForm> EquationForms();

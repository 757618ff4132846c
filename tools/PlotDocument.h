// A plot document as its file holds it after the leading area: the settings,
// flag and number blocks, the examples with their lists, texts and names, and
// the lists of the window (axis names, lock, parameter tables, user
// functions, notes, evaluated texts, pictures, captions, shading, freehand
// paths, notebook, background bitmap). Reading fills a fresh PlotDocument
// and checks every count, length, index and kind against its limit and the
// bytes left, so a window adopts a document only once all of it was read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "canvas/PictureRec.h"
#include "canvas/TextDlgRec.h"
#include "canvas/TextRec.h"
#include "math/ByteIo.h"
#include "math/ExmpRec.h"
#include "math/UserFnRec.h"
#include "math/VarTable.h"
#include "plot/FreehandPath.h"
#include "plot/InventoryLimit.h"
#include "plot/ShadeRec.h"
#include "shell/LockPiece.h"

namespace plotdoc {

inline constexpr std::int32_t kVersion = 25;
inline constexpr int kSettingsWords = 80;
inline constexpr int kFlagBytes = 50;
inline constexpr int kNumberSlots = 80;
inline constexpr int kReservedBlocks = 3;
inline constexpr std::size_t kReservedBlockSize = 17;
inline constexpr std::size_t kNameSlot = 21;
inline constexpr int kFormulaStrings = ExmpTextCount;
inline constexpr std::size_t kBitmapNameSize = 256;
inline constexpr std::size_t kEvalStringSize = 256;
inline constexpr std::size_t kTextDlgRecSize = 81;
inline constexpr int kMaxEvalTexts = 51;
inline constexpr std::size_t kNotebookLimit = 64000;
// The examples a document may hold: as many as an inventory.
inline constexpr int kMaxExamples = kInventoryLimit;

// Settings words with a meaning for the chain itself.
enum SettingsWord : int {
  WordDecimals = 0,
  WordMode = 1,
  WordLevel1 = 3,
  WordLastIndex = 9,
  WordLevel2 = 23,
  WordRiemannDisplay = 25,
  WordBitmap = 29,
  WordNameLength = 41,
  WordLock = 42,
  WordFillMode = 44,
  WordEvalTexts = 45,
  WordTickLabel = 48,
  WordCentroidMode = 50,
  WordLinkMask = 53,
  WordRiemann1 = 54,
  WordRiemann3 = 56,
  // The plot area the view was drawn in, in pixels (0: not known).
  WordViewWidth = 57,
  WordViewHeight = 58,
};
inline constexpr std::int16_t kBitmapMark = 137;
inline constexpr std::int16_t kEvalTextsMark = 1945;
inline constexpr std::int16_t kNoEvalTexts = -1;

// Flag bytes with a meaning for the chain itself.
enum FlagByte : int {
  FlagInventoryShown = 1,
  FlagAxisDrawing = 6,
  FlagRealMode = 12,
  FlagNoNotebook = 17,
  FlagSliderFirst = 22,
  FlagNotebookHidden = 47,
  FlagShadeIntersection = 49,
};

// Places the 3D windows fill themselves: the stereogram's settings, and
// "Evitar paramétricas" in a byte older files leave 0 (only 1 sets it).
enum Window3DPlace : int {
  WordStereoDensity = 12,
  WordStereoStrips = 17,
  WordStereoDotSize = 20,
  NumStereoDepth = 28,
  FlagAvoidParametrics = 21,
};

// Number slots of the tools' settings.
enum NumberSlot : int {
  NumRiemannFrom = 33,  // then its upper end
  NumRiemannCount = 35,
  NumDartCount = 37,
  NumIvpSteps = 38,
  NumAnimationDelay = 39,
  NumLineFrom = 44,   // the line integral's t range and count
  NumFluxTFrom = 47,  // the flux integral's t range and count
  NumFluxUFrom = 50,  // the flux integral's u range and count
};

// An evaluated text: its note and its dialog entries.
struct EvalText {
  TextRec note;
  TextDlgRec entries;
  bool operator==(const EvalText& o) const {
    return note == o.note && entries.strings == o.entries.strings && entries.flags == o.entries.flags &&
           entries.evaluatedCount == o.entries.evaluatedCount && entries.substituteChar == o.entries.substituteChar &&
           entries.decimals == o.entries.decimals && entries.spare == o.entries.spare;
  }
};

// One example as stored: the record, its name slot and its mark.
struct StoredExample {
  ExmpRec record;
  std::string name;  // at most 20 bytes
  bool marked = false;
};

struct PlotDocument {
  std::int32_t version = kVersion;
  std::array<std::int16_t, kSettingsWords> settings{};
  std::array<std::uint8_t, kFlagBytes> flags{};
  std::array<long double, kNumberSlots> numbers{};
  std::vector<StoredExample> examples;
  std::array<std::string, 3> axisNames;
  LockBlock lock;  // present when settings word 42 is above 0
  // Lower slider ends, values, upper slider ends.
  std::array<SlotTable, 3> parameters{};
  std::vector<UserFnRec> userFunctions;
  TextList notes;
  std::vector<EvalText> evalTexts;  // present when settings word 45 is 1945
  PictureList pictures;
  TextList captions;
  ShadeList shading;
  FreehandList freehand;
  std::string notebook;    // present when flag byte 17 is 0
  std::string bitmapName;  // present when settings word 29 is 137

  PlotDocument();
  bool ComplexMode() const { return flags[FlagRealMode] == 0; }
  bool HasLock() const { return settings[WordLock] > 0; }
  bool HasEvalTexts() const { return settings[WordEvalTexts] > 0; }
  bool HasNotebook() const { return flags[FlagNoNotebook] == 0; }
  // The flag byte set from the notebook text: stored only when there is one.
  void MarkNotebook() { flags[FlagNoNotebook] = notebook.empty() ? 1 : 0; }
  bool HasBitmap() const { return settings[WordBitmap] == kBitmapMark; }
};

// The blocks after the leading area, in file order.
void WriteBody(ByteWriter& out, const PlotDocument& doc);
// Reads the blocks of a file of `version` (already checked to be at most
// kVersion) into `doc`: 0, or 11 when anything is short, out of its limits or
// inconsistent. Older versions come out converted block by block, with
// doc.version the file's own.
std::uint16_t ReadBody(ByteReader& in, std::int32_t version, PlotDocument& doc);

// The 81 bytes of an evaluated text's entries and its four strings.
void WriteEvalText(ByteWriter& out, const EvalText& t);
bool ReadEvalText(ByteReader& in, EvalText& t);

}  // namespace plotdoc

/*
 * Handles the level curves of one surface record along one axis at a time. CmAxis picks the axis,
 * which sets the selector filter of the list and the range shown; the commands first pass the edit
 * fields through ReadFields into the record and then work from StoredRange or open the level
 * window through OpenLevel. currentLevel_ is the level these calls share. Curves found land in the
 * record's list, which T3DIvpDlg can put back on a discard.
 */
#include "plot3d/TLevelDlg.h"

#include <cerrno>
#include <cstdlib>

#include "math/EvalResult.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot3d/LevelRange.h"
#include "plot3d/TLevelWin.h"
#include "plot3d/TPlotRWin.h"
#include "shell/TColWin.h"

namespace {

constexpr int kStrLevels = 193;  // "curvas de nivel"
constexpr int kMsgNotUnderstood = 1;
constexpr std::size_t kFieldLimit = 255;

// The leading whole number of a text (spaces, a sign, digits), as the
// count field takes it; false when there is none or it does not fit.
bool LeadingInteger(const std::string& text, std::int64_t& out) {
  const char* start = text.c_str();
  char* end = nullptr;
  // strtoll does not reset errno on success, so an ERANGE left from earlier would reject a good
  // number.
  errno = 0;
  const long long v = std::strtoll(start, &end, 10);
  if (end == start || errno == ERANGE) return false;
  out = v;
  return true;
}
}  // namespace

TLevelDlg::TLevelDlg(TPlotRWin& owner, std::int16_t record) : T3DIvpDlg(owner, kTemplate, record) {}

void TLevelDlg::SetupWindow() {
  // The base copies the list for a later discard before LoadRecord shows it.
  T3DIvpDlg::SetupWindow();
  LoadRecord();
}

void TLevelDlg::LoadRecord() {
  const ExmpRec* r = Record();
  SetCaption(platform::LoadString(kStrLevels) + " [" + (r != nullptr ? r->text[TextDescription] : std::string()) + "]");
  SetCheck(kRadioX, 0);
  SetCheck(kRadioY, 0);
  SetCheck(kRadioZ, 1);
  // Reads the radio buttons, so they have to be set first; it also fills the list and the edit
  // fields.
  CmAxis();
  // z = f(x, y) shows z levels only.
  const bool all = r == nullptr || kind::KindRowOf(r->kind).surface != kind::SurfaceForm::Explicit;
  ShowControl(kRadioX, all);
  ShowControl(kRadioY, all);
  listChanged_ = false;
}

// The axis is 0, 1 or 2 for x, y, z and doubles as the offset from SelectX, so the list shows only
// curves of that axis. The current level starts again at the axis's lower bound, and the filter
// must be set before ShowItems uses it.
void TLevelDlg::CmAxis() {
  axis_ = GetCheck(kRadioX) == 1 ? 0 : GetCheck(kRadioY) == 1 ? 1 : 2;
  selectorFilter_ = static_cast<std::int16_t>(DefRec::SelectX + axis_);
  ExmpRec* r = Record();
  currentLevel_ = r != nullptr ? LevelFields(*r).Low(axis_) : 0.0L;
  ShowItems();
  ShowLevels();
}

void TLevelDlg::ShowLevels() {
  ExmpRec* r = Record();
  if (r == nullptr) return;
  const LevelFields levels(*r);
  SetText(kLowerEdit, owner_.FormatNumber(levels.Low(axis_)));
  SetText(kCurrentEdit, owner_.FormatNumber(currentLevel_));
  SetText(kUpperEdit, owner_.FormatNumber(levels.High(axis_)));
  // The record holds steps, the field shows levels: 10 steps read as 11.
  SetText(kCountEdit, std::to_string(static_cast<int>(levels.Steps(axis_)) + 1));
}

// Everything is parsed and checked before anything is stored, so a false return leaves the record
// and currentLevel_ as they were. The mode decides about a current level outside the range: with
// bounds 0 and 5 and a typed 9, ToLower takes 0, ToUpper takes 5 and Refuse fails.
bool TLevelDlg::ReadFields(OutOfRange mode) {
  ExmpRec* r = Record();
  if (r == nullptr) return false;
  auto number = [&](int id, long double& out) {
    return EvalSucceeded(owner_.EvalConstant(GetText(id).substr(0, kFieldLimit), out));
  };
  long double lower = 0, upper = 0, current = 0;
  std::int64_t levels = 0;
  if (!number(kLowerEdit, lower) || !number(kUpperEdit, upper) || !number(kCurrentEdit, current)) return false;
  if (!LeadingInteger(GetText(kCountEdit), levels)) return false;
  const std::optional<LevelRange> range = LevelRange::Make(lower, upper, levels);
  if (!range) return false;
  if (!range->Contains(current)) {
    switch (mode) {
      case OutOfRange::Refuse: return false;
      case OutOfRange::ToLower: current = lower; break;
      case OutOfRange::ToUpper: current = upper; break;
    }
  }
  // LevelFields gives references into the record, so these assignments change it at once, although
  // the object is const.
  const LevelFields stored(*r);
  stored.Low(axis_) = lower;
  stored.High(axis_) = upper;
  stored.Steps(axis_) = range->Steps();
  currentLevel_ = current;
  return true;
}

bool TLevelDlg::Understood(bool ok) {
  if (!ok) owner_.MessageById(kMsgNotUnderstood);
  return ok;
}

bool TLevelDlg::OpenLevel(const LevelRequest& request, std::uint16_t* key) {
  const bool opened = owner_.OpenLevelWindow(RecordIndex(), selectorFilter_, currentLevel_, request);
  // The key is 0 when no window opened, so a caller comparing it with the stop key must also look
  // at the return value.
  if (key != nullptr) *key = opened && owner_.LevelWin() != nullptr ? owner_.LevelWin()->LastKey() : 0;
  return opened;
}

// Make takes a count of levels, hence the stored steps plus one.
std::optional<LevelRange> TLevelDlg::StoredRange() {
  ExmpRec* r = Record();
  if (r == nullptr) return std::nullopt;
  const LevelFields levels(*r);
  return LevelRange::Make(levels.Low(axis_), levels.High(axis_), levels.Steps(axis_) + 1);
}

void TLevelDlg::CmNextLevel() {
  // A typed level outside the range starts from the lower bound here and from the upper one in
  // CmPrevLevel, so stepping begins at the end it moves away from.
  if (!Understood(ReadFields(OutOfRange::ToLower))) return;
  if (const auto range = StoredRange()) currentLevel_ = range->Next(currentLevel_);
  ShowLevels();
}

void TLevelDlg::CmPrevLevel() {
  if (!Understood(ReadFields(OutOfRange::ToUpper))) return;
  if (const auto range = StoredRange()) currentLevel_ = range->Previous(currentLevel_);
  ShowLevels();
}

void TLevelDlg::CmAutoLevels() {
  if (!Understood(ReadFields(OutOfRange::ToLower))) return;
  const auto range = StoredRange();
  if (!range) return;
  const LevelRequest request{false, false, true, true};
  bool opened = false;
  // The end is included: 4 steps give levels 0 to 4, five in all. The range was copied before the
  // loop, and currentLevel_ stays at the last level tried.
  for (std::int32_t i = 0; i <= range->Steps(); ++i) {
    currentLevel_ = range->Level(i);
    ShowLevels();
    std::uint16_t key = 0;
    const bool shown = OpenLevel(request, &key);
    opened = opened || shown;
    // 'S' ends the whole run, not just the level it was pressed in.
    if (!shown || key == TPlotRWin::kStopKey) break;
  }
  // Set without comparing sizes, so a discard after a run puts the saved list back even if no
  // curve was added.
  listChanged_ = true;
  ShowItems();
  // Each level's picture followed the one before; the window ends with
  // every level found, not just the last one, which may have none.
  if (opened) OpenLevel({false, false, false, false});
}

void TLevelDlg::CmFindLevel() {
  if (!Understood(ReadFields(OutOfRange::Refuse))) return;
  const ExmpRec* r = Record();
  const std::size_t before = r != nullptr ? r->defList.size() : 0;
  OpenLevel({true, true, true, true});
  // What the search stored goes again when the changes are discarded.
  if (const ExmpRec* after = Record(); after != nullptr && after->defList.size() > before) listChanged_ = true;
  ShowItems();
}

void TLevelDlg::CmShowCurrent() {
  if (!Understood(ReadFields(OutOfRange::Refuse))) return;
  OpenLevel({false, false, false, true});
}

void TLevelDlg::CmShowAll() {
  if (!Understood(ReadFields(OutOfRange::Refuse))) return;
  // With the last flag false the window shows every level found, as at the end of CmAutoLevels;
  // CmShowCurrent sets it for the current level.
  OpenLevel({false, false, false, false});
}

void TLevelDlg::KeepChanges() {
  owner_.UpdateLevelWindow();
  T3DIvpDlg::KeepChanges();
}

void TLevelDlg::DiscardChanges() {
  owner_.UpdateLevelWindow();
  T3DIvpDlg::DiscardChanges();
}

// The level window is updated before the list shrinks; the base's delete makes no such call
// itself.
void TLevelDlg::DeleteSelected() {
  owner_.UpdateLevelWindow();
  T3DIvpDlg::DeleteSelected();
}

void TLevelDlg::DeleteListed() {
  owner_.UpdateLevelWindow();
  T3DIvpDlg::DeleteListed();
}

void TLevelDlg::Notify(int id, platform::ControlEvent event) {
  if ((id == kRadioX || id == kRadioY || id == kRadioZ) && event == platform::ControlEvent::Clicked) {
    // The clicked button already holds its new state, which CmAxis reads back instead of using the
    // id.
    CmAxis();
    return;
  }
  T3DIvpDlg::Notify(id, event);
}

void TLevelDlg::Command(int id) {
  switch (id) {
    case kCmNextLevel: CmNextLevel(); break;
    case kCmPrevLevel: CmPrevLevel(); break;
    case kCmAutoLevels: CmAutoLevels(); break;
    case kCmFindLevel: CmFindLevel(); break;
    case kCmShowCurrent: CmShowCurrent(); break;
    case kCmShowAll: CmShowAll(); break;
    // The base's colour and delete commands arrive here; its deletes are virtual, so they run the
    // overrides above.
    default: T3DIvpDlg::Command(id); break;
  }
}

/*
 * Lists the points kept with one example of the plot window as text, steps to the next example and
 * erases the current one's points. Both commands end by rebuilding the whole text in FillText. The
 * example is held as an index and looked up through the host each time, so no pointer to it
 * outlives a call.
 */
#include "shell/TDataWin.h"

#include <algorithm>

#include "math/ExmpRec.h"
#include "math/NumberFormat.h"
#include "platform/Resources.h"
#include "shell/TTableWin.h"
#include "shell/TableTextHost.h"

namespace {

constexpr const char* kMenuName = "DATAMENU";
constexpr char kCrLf[] = "\r\n";

}  // namespace

KV_DEFINE_COMMANDS(TDataWin) = {
    {kCmNextExample, &TDataWin::CmNextExample},
    {kCmEraseData, &TDataWin::CmEraseData},
};

TDataWin::TDataWin(TableTextHost& host, int fontSlot) : TTextWin(&host.HostFrame(), "", "", "", fontSlot), host_(host) {
  Document().SetFileName(platform::LoadString(kStrFileName));
  AssignMenu(kMenuName);
  LoadAccelerators(kMenuName);
}

void TDataWin::SetupWindow() {
  TTextWin::SetupWindow();
  FillText();
}

ExmpRec* TDataWin::CurrentExample() const { return host_.Example(exampleIndex_); }

std::string TDataWin::FormatNumber(long double value) const {
  const TFileMsgWin& frame = host_.HostFrame();
  return FormatLd(value, frame.NumberFormat().FieldWidth(), frame.NumberFormat().Decimals());
}

void TDataWin::FillText() {
  // The inventory may have shrunk since the index was set.
  if (CurrentExample() == nullptr) exampleIndex_ = 0;
  // Looked up again after the reset. With no examples at all it is still null, which gives empty
  // brackets in the title and the no-data text.
  const ExmpRec* ex = CurrentExample();
  SetTitle(platform::LoadString(kStrData) + " [" + (ex != nullptr ? ExampleTitle(*ex) : std::string()) + "]");
  std::string text;
  pointCount_ = 0;
  if (ex != nullptr) {
    // Built before the loop because a line is let in only if the closing text would still fit
    // after it.
    const std::string closing = platform::LoadString(kStrTooMuchData) + kCrLf;
    for (const ExmpPointRec& p : ex->pointList) {
      std::string line = p.label + " = ";
      // A stored count out of range is clamped: 0 lists the first value alone, without
      // parentheses.
      const int count = std::clamp<int>(p.count, 1, ExmpPointRec::MaxCoords);
      if (count == 1) {
        line += FormatNumber(p.coord[0]);
      } else {
        line += "(";
        for (int i = 0; i < count; ++i) {
          if (i > 0) line += ",";
          line += FormatNumber(p.coord[static_cast<std::size_t>(i)]);
        }
        line += ")";
      }
      line += kCrLf;
      // A list longer than the editor holds ends with a closing line.
      if (text.size() + line.size() + closing.size() > static_cast<std::size_t>(kTextLimit)) {
        text += closing;
        break;
      }
      text += line;
      // Counts listed points only; the one that did not fit has already left the loop.
      ++pointCount_;
    }
  }
  if (text.empty()) text = platform::LoadString(kStrNoData);
  TextBuf() = text;
  ShowText();
}

void TDataWin::CmNextExample() {
  const int count = host_.ExampleCount();
  // With three examples the index runs 0, 1, 2, 0; a negative or too large index also goes to 0.
  exampleIndex_ = (exampleIndex_ + 1 < count && exampleIndex_ >= 0) ? exampleIndex_ + 1 : 0;
  FillText();
}

void TDataWin::CmEraseData() {
  ExmpRec* ex = CurrentExample();
  if (ex == nullptr) return;
  TFileMsgWin& frame = host_.HostFrame();
  if (frame.MessageDialog(platform::LoadString(kStrCaution), platform::LoadString(kStrEraseQuestion), kYesNo) != kIdYes)
    return;
  ex->FreePointList();
  // The points belong to the plot window's document, so that one is marked changed, not this
  // window's text.
  frame.Document().SetModified(true);
  FillText();
}

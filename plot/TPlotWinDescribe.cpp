// The one-line description every example keeps in its fifth text: what the
// inventory lists, prints and offers in the tool dialogs.
#include <cstdlib>

#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot/TPlotWin.h"
#include "plot/kinds/KindBehaviour.h"

namespace {

enum DescriptionString {
  kFamily = 134,
  kSteps = 135,
  kAxisX = 142,
  kAxisY = 143,
  kReflect = 144,
  kAxis = 147,
  kSeedValue = 148,
  kWeb = 150,
  kTrace = 164,
  kStart = 173,
  kCycloid = 202,
  kEvolute = 219,
  kPoints = 279,
  kRotate = 280,
  kCentre = 281,
  kAngle = 282,
  kTangent = 329,
  kGrad = 351,
  kIndef = 352,
};

using kind::behaviour::Number;
using kind::behaviour::Word;
std::string Int(long v) { return std::to_string(v); }

// The derivation code of a combination is the operator character itself, which is why
// DescribeOperation can print it unchanged between the two parents.
bool IsCombination(std::uint16_t code) {
  return code == '*' || code == '+' || code == '-' || code == '/' || code == '^';
}

}  // namespace

// The parent's own name wins; without one its stored description stands in. That text is copied
// into the child, so a parent should be described before its children, and a later change to it
// shows in them only after MakeDescription runs for them again. An invalid index gives "?".
std::string TPlotWin::ParentReference(std::int16_t i) const {
  if (!IsValidIndex(i)) return "?";
  const std::string& name = Inventory().Name(i);
  return name.empty() ? Example(i).text[TextDescription] : name;
}

void TPlotWin::AppendRangeText(std::int16_t i, std::string& text) const {
  if (!IsValidIndex(i)) return;
  text += kind::IntervalText(Example(i));
}

// Appends nothing when the sweep is off. Slots count from 1, so slot 3 prints as 'c' (3 + 96 =
// 99). The sign of the step count is dropped: slot 3 from 0 to 2 with -10 steps reads "[c = 0 to
// 2; 10 ...]".
void TPlotWin::AppendFamilyText(std::int16_t i, std::string& text) const {
  if (!IsValidIndex(i)) return;
  const ExmpRec& r = Example(i);
  if (r.sweepOn == 0) return;
  text += " " + Word(kFamily) + "[";
  text += static_cast<char>(r.sweepSlot + 96);
  text += " = " + Number(r.sweepFrom) + " to " + Number(r.sweepTo);
  text += "; " + Int(std::labs(r.sweepSteps)) + " " + Word(kSteps) + "]";
}

void TPlotWin::DescribeOperation(std::int16_t i, std::string& out) {
  const ExmpRec& r = Example(i);
  if (IsCombination(r.derivation)) {
    out = "{" + ParentReference(r.parentA) + "} " + static_cast<char>(r.derivation) + " {" +
          ParentReference(r.parentB) + "}";
    return;
  }
  out = kind::DescribeKind(r);
}

// Builds the text of an example derived from parentA. The index is not checked here;
// MakeDescription does that first. A code without a case of its own falls back to the parent in
// braces.
void TPlotWin::DescribeExample(std::int16_t i, std::string& out) {
  ExmpRec& r = Example(i);
  const std::string p = ParentReference(r.parentA);
  switch (r.derivation) {
    case 65:  // Taylor polynomial: degree in misc1, centre in realParam
      out = "y = tay{" + p + "; deg " + Int(r.misc1) + " @ x = " + Number(r.realParam) + "}";
      break;
    case 68: out = "der{" + p + "}"; break;
    case 71: {
      // Cuts the parent's left side up to and including the first '=', so "z = x*y" contributes "
      // x*y". A reference without '=' is used whole.
      const std::size_t eq = p.find('=');
      out = Word(kGrad) + " " + (eq == std::string::npos ? p : p.substr(eq + 1));
      break;
    }
    case 73: out = Word(kIndef) + " " + p; break;
    case 76: out = "lin{" + p + "} @ t = " + Number(r.realParam); break;
    case 77:
    case 79:
    case 80: out = Word(kTangent) + " {" + p + "}"; break;
    case 78:
    case 109: out = Word(kTrace) + " {" + p + "}"; break;
    case 82: out = Word(kCycloid) + p + "}; " + Word(kStart) + Number(r.realParam); break;
    case 83: out = Word(kEvolute) + " {" + p + "}"; break;
    case 99: out = Word(kPoints); break;
    case 101:
    case 102:
    case 103:
    case 104: {
      // Codes 101 and 102 name their own axis; 103 and 104 share the general word.
      const int axis = r.derivation == 101 ? kAxisX : r.derivation == 102 ? kAxisY : kAxis;
      out = Word(kReflect) + " {" + p + "} " + Word(axis);
      break;
    }
    case 105:
    case 106:
      out = Word(kRotate) + " {" + p + "} " + Word(kAngle) + " " + Number(r.realParam) + " " + Word(kCentre);
      out += kind::behaviour::NumberPair(exmp::RotationCentre(r).x, exmp::RotationCentre(r).y, " (", ",", ")");
      break;
    default: out = "{" + p + "}"; break;
  }
}

void TPlotWin::MakeDescription(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  ExmpRec& r = Example(i);
  std::string out;
  if (r.derivation == derivation::User || IsCombination(r.derivation))
    DescribeOperation(i, out);
  else
    DescribeExample(i, out);
  if (exmp::IsWeb(r)) {
    out += " " + Word(kWeb) + "[" + Word(kSeedValue) + " ";
    const ExplicitFields graph(r);
    // A seed letter takes precedence over the seed value: letter 1 prints as 'A' (1 + 64 = 65),
    // and anything below 1 means the number is printed instead.
    if (graph.SeedLetter() >= 1)
      out += static_cast<char>(graph.SeedLetter() + 64);
    else
      out += Number(graph.SeedValue());
    out += "; " + Int(exmp::WebSteps(r)) + " " + Word(kSteps) + "]";
  }
  // Parents' texts are nested in this one, so long chains can reach the limit; the web note, added
  // last, is the first part lost.
  r.SetText(TextDescription, out);  // cut to the field's 255 bytes
}

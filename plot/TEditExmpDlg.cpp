#include "plot/TEditExmpDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "math/NumberFormat.h"
#include "math/RecordHelpers.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/TPlot1Win.h"

namespace {

// Messages (string 400 + code).
constexpr std::uint16_t kNotUnderstood = 1;
constexpr std::uint16_t kInconsistent = 6;
constexpr std::uint16_t kPositive = 14;
constexpr std::uint16_t kOutOfRange = 17;
constexpr std::uint16_t kNoEquals = 112;

// Strings.
constexpr int kCantEdit = 201;
constexpr int kPointWord = 262;
constexpr int kTheta = 278;
constexpr int kNewZ = 288;
constexpr int kCurveWord = 110;
constexpr int kSegmentWord = 244;
constexpr int kPlaneWord = 330;
constexpr int kSurfaceWord = 336;
constexpr int kLineWord = 337;

// Buttons.
constexpr int kBtnColour1 = 206;
constexpr int kBtnColour2 = 207;
constexpr int kBtnLine = 208;
constexpr int kBtnField = 209;
constexpr int kBtnSecond = 210;
constexpr int kBtnHelp = 354;

constexpr long double kBoundGap = 1e-13L;
constexpr int kMaxMark = 20;
constexpr int kMaxGrid = 6000;

bool HasMarks(std::uint16_t k) { return k == 201 || k == 202 || k == 203 || k == 206; }

std::string Cut(std::string s) {
  if (s.size() > ExmpRec::MaxText) s.resize(ExmpRec::MaxText);
  return s;
}

// "1@@3": the bound "1" and the marks (first, second) the suffix gives.
// Returns the text without the suffix.
std::string SplitMarks(const std::string& text, long double& first, long double& second) {
  first = second = 0;
  const std::size_t last = text.rfind('@');
  if (last == std::string::npos) return text;
  std::size_t start = last;
  while (start > 0 && text[start - 1] == '@') --start;
  const std::size_t count = last - start + 1;
  const std::string number = text.substr(last + 1);
  char* end = nullptr;
  const long value = std::strtol(number.c_str(), &end, 10);
  const bool numeric = !number.empty() && end != nullptr && *end == '\0';
  if (numeric && value >= 0 && count <= 4) {
    const long double n = std::min<long>(value, kMaxMark);
    if (count == 1) first = -n;
    if (count == 2) first = n;
    if (count == 3) second = -n;
    if (count == 4) second = n;
  }
  return text.substr(0, start);
}

std::string MarkSuffix(long double firstMark, long double secondMark) {
  const std::int32_t a = RoundToInt(firstMark);
  const std::int32_t b = RoundToInt(secondMark);
  if (a == 0 && b == 0) return {};
  std::string at = a < 0 ? "@" : a > 0 ? "@@" : b < 0 ? "@@@" : "@@@@";
  return at + std::to_string(std::abs(a) + std::abs(b));
}

}  // namespace

TEditExmpDlg::TEditExmpDlg(TPlot1Win& window, std::int16_t index, std::uint32_t* changeMask)
    : TDlg(&window,
           EquationTemplate(exmp::IsPolynomial(window.Example(index)) ? kind::Lagrange : window.Example(index).kind),
           &window.DialogPositions[static_cast<std::size_t>(TPlotWin::KindIndex(window.Example(index).kind))]),
      win_(window),
      index_(index),
      kind_(window.Example(index).kind),
      changeMask_(changeMask) {
  // A polynomial is kind 201 with the controls of its own form.
  const bool polynomial = exmp::IsPolynomial(window.Example(index));
  controls_ = &ControlsOfKind(polynomial ? kind::Lagrange : kind_);
}

bool TEditExmpDlg::Derived() const { return exmp::IsDerivedRecord(copy_); }

std::uint8_t& TEditExmpDlg::Byte(int offset) {
  if (offset == 46) return copy_.sweepOn;
  if (offset == 47) return copy_.lockInterval;
  if (offset == 48) return copy_.visible;
  return copy_.flags[static_cast<std::size_t>(std::clamp(offset - 49, 0, ExmpRec::FlagCount - 1))];
}

void TEditExmpDlg::ShowNumber(int id, long double v) {
  if (Has(id)) SetText(id, win_.FormatNumber(v));
}

void TEditExmpDlg::ShowInt(int id, long v) {
  if (Has(id)) SetText(id, std::to_string(v));
}

void TEditExmpDlg::ShowBound(int id, long double value, long double firstMark, long double secondMark) {
  if (Has(id)) SetText(id, win_.FormatNumber(value) + MarkSuffix(firstMark, secondMark));
}

// ------------------------------------------------------------ set-up

void TEditExmpDlg::SetupWindow() {
  TDlg::SetupWindow();
  if (kind_ == kind::Segment && !win_.HasRoom(true)) ShowControl(275, false);
  copy_ = ExmpRec{};
  copy_.CopyFrom(win_.Example(index_), false);
  copy_.kind = kind_;
  auto& colourSlots = win_.ColorSlot;
  colourSlots[kSlotColour1] = static_cast<std::int16_t>(copy_.colour1);
  colourSlots[kSlotColour2] = static_cast<std::int16_t>(copy_.colour2);
  colourSlots[kSlotLine] = static_cast<std::int16_t>(copy_.pen.a);
  if (kind_ == kind::Trajectory || kind_ == kind::SlopeField || kind_ == kind::Trajectory3)
    colourSlots[kSlotField] = copy_.aux[0];
  for (int k = 0; k < 4; ++k) colours_[static_cast<std::size_t>(k)] = win_.GetColor(colourSlots[kSlotColour1 + k]);

  for (int k = 0; k < 4; ++k)
    if (Has(211 + k))
      SetText(211 + k, Derived() ? platform::LoadString(kCantEdit) : copy_.text[static_cast<std::size_t>(k)]);

  // Number fields.
  const auto& c = copy_;
  if (Has(215)) {
    if (kind_ == kind::Segment3 || kind_ == kind::Plane)
      SetText(215, c.text[TextFifth]);
    else
      SetText(215, std::to_string(static_cast<std::int16_t>(c.density)) +
                       (kind_ <= kind::Parametric && c.flags[0] != 0 && win_.FileVersion > 22 ? "@" : ""));
  }
  if (Has(216)) {
    if (kind_ == kind::Segment3) {
      SetText(216, c.text[TextSixth]);
    } else if (kind_ == kind::Revolution && c.aux[1] > 0) {
      const int shown = c.divisions[0] / 2 + (c.aux[1] < 10 ? 1 : 0);
      SetText(216, std::to_string(shown) + "@" + std::to_string(c.aux[1]));
    } else {
      ShowInt(216, static_cast<std::int16_t>(c.divisions[0]));
    }
  }
  ShowInt(217, static_cast<std::int16_t>(c.divisions[1]));
  if (Has(218)) SetText(218, c.text[TextDescription]);
  ShowInt(219, c.cuts[0]);
  ShowInt(220, c.cuts[1]);
  const bool marks = (kind_ == kind::Explicit || kind_ == kind::IntegralData) ? c.lockInterval != 0 : HasMarks(kind_);
  ShowBound(221, c.domainLow.x, marks ? c.extra[5].x : 0, marks ? c.extra[1].x : 0);
  ShowNumber(222, c.domainLow.y);
  ShowBound(223, c.domainHigh.x, marks ? c.extra[5].y : 0, marks ? c.extra[1].y : 0);
  ShowNumber(224, c.domainHigh.y);
  if (kind_ == kind::Revolution && exmp::RevolutionParams(c)) {
    const long p = static_cast<long>(c.extra[1].x), q = static_cast<long>(c.extra[1].y);
    const std::pair<int, std::pair<long double, long>> fields[] = {{221, {c.extra[2].x, p % 100}},
                                                                   {222, {c.extra[3].x, q % 100}},
                                                                   {223, {c.extra[2].y, p / 100}},
                                                                   {224, {c.extra[3].y, q / 100}}};
    for (const auto& [id, v] : fields)
      SetText(id, win_.FormatNumber(v.first) +
                      (v.second > 0 ? "@" + std::string(1, static_cast<char>(64 + v.second)) : ""));
  }
  if (exmp::IsPeriodic(c)) {
    ShowNumber(221, c.extra[2].x);
    ShowNumber(223, c.extra[2].x + c.extra[2].y);
  }
  if (Has(225)) {
    if (kind_ == kind::Trajectory || kind_ == kind::SlopeField || kind_ == kind::Trajectory3) {
      const int letter = c.aux[4];
      if (letter > 0)
        SetText(225,
                win_.FormatNumber(win_.GetVariable(letter)) + "@" + std::string(1, static_cast<char>(64 + letter)));
      else
        SetText(225, FormatLd(c.arrowLength * 0.1L, 0, 3));
    } else {
      ShowInt(225, c.rows);
    }
  }
  if (Has(226)) ShowInt(226, c.rows);
  ShowInt(227, c.pen.b);
  if (kind_ == kind::Parametric || kind_ == kind::SpaceCurve)
    ShowNumber(234, c.extra[3].x);
  else
    ShowNumber(234, c.extra[0].x);
  if (kind_ == kind::Parametric || kind_ == kind::SpaceCurve || kind_ == kind::Segment || kind_ == kind::Segment3)
    ShowInt(235, c.aux[3] + 10);
  else if (kind_ == kind::Series)
    ShowInt(235, std::max<int>(1, c.aux[0]));  // a new series has no point size yet
  else
    ShowNumber(235, c.extra[0].y);
  ShowNumber(236, c.extra[0].z);

  SetupChecks();
  SetupCaptions();
  Recaption();
}

void TEditExmpDlg::SetupChecks() {
  auto set = [&](int id, bool on) {
    if (Has(id)) SetCheck(id, on ? 1 : 0);
  };
  auto& c = copy_;
  const std::uint16_t k = kind_;
  const bool surface = copy_.Is3DSurface(true);
  if (k == kind::Explicit || k == kind::IntegralData) set(271, c.lockInterval != 0);
  if (k == kind::Implicit) set(271, c.flags[6] != 0);
  if (k == kind::Parametric || k == kind::SpaceCurve) set(271, c.flags[9] != 0);
  if (k == kind::Trajectory3) set(271, c.fieldMode == 2);
  if (k == kind::Polar || k == kind::Implicit || k == kind::Trajectory || k == kind::Trajectory3)
    set(272, c.flags[1] != 0 || c.flags[2] != 0);
  else if (controls_->kind == kind::Lagrange)
    set(272, c.flags[6] != 0);
  else if (k == kind::Explicit)
    set(272, c.flags[8] != 0);
  else if (k == kind::Point || k == kind::Point3 || k == kind::Series)
    set(272, c.flags[7] != 0);
  else
    set(272, c.flags[2] != 0);
  set(273, c.flags[8] != 0);
  if (surface)
    set(274, c.flags[9] == 0);
  else
    set(274, c.flags[3] != 0);
  set(275, k != kind::Segment && c.flags[10] != 0);
  if (surface || k == kind::Parametric || k == kind::Point || k == kind::Point3 || k == kind::Series ||
      k == kind::Recursion || k == kind::Recursion3)
    set(276, c.flags[11] != 0);
  else
    set(276, c.flags[4] == 0);
  set(277, c.flags[0] != 0);

  // Radio buttons.
  auto radio = [&](int first, int count, int choice) {
    for (int j = 0; j < count; ++j)
      if (Has(first + j)) SetCheck(first + j, j == choice ? 1 : 0);
  };
  if (k == kind::Segment || k == kind::Line || k == kind::Point || k == kind::Point3)
    radio(251, k == kind::Segment ? 3 : static_cast<int>(controls_->radios.size()), std::min<int>(c.pen.c, 2));
  if (k == kind::Trajectory || k == kind::SlopeField) radio(251, 3, std::min<int>(c.fieldMode, 2));
  if (k == kind::Segment) radio(254, 4, std::clamp<int>(c.aux[4], 0, 3));
  if (k == kind::Segment3) radio(251, 4, std::clamp<int>(c.aux[4], 0, 3));
  if (k == kind::Cycloid) radio(251, 2, c.flags[6] != 0 ? 0 : 1);
}

void TEditExmpDlg::SetupCaptions() {
  const std::uint16_t k = kind_;
  const auto& c = copy_;
  if (k == kind::Segment) {
    const bool polar = c.flags[9] != 0;
    const char* labels[] = {
        polar ? "r1 =" : "x1 =", polar ? "t1 =" : "y1 =", polar ? "r2 =" : "x2 =", polar ? "t2 =" : "y2 ="};
    for (int j = 0; j < 4; ++j) SetText(281 + j, labels[j]);
  }
  if (k == kind::Point || k == kind::Point3) {
    const bool complexForm = k == kind::Point && c.flags[6] != 0;
    const int system = k == kind::Point3 ? c.fieldMode : (c.flags[9] != 0 ? 1 : 0);
    std::string title = platform::LoadString(kPointWord);
    if (complexForm) {
      title += " z";
      SetText(281, "z = ");
    } else if (system == 1) {
      title += k == kind::Point3 ? " (r,t,z" : " (r,t";
      SetText(281, "r = ");
      SetText(282, "t = ");
    } else if (system == 2) {
      title += " (rho,theta,phi";
      SetText(281, "rho =");
      SetText(282, "theta =");
      SetText(283, "phi =");
    } else {
      title += k == kind::Point3 ? " (x,y,z" : " (x,y";
    }
    if (!complexForm) title += ")";
    SetCaption(title);
    if (k == kind::Point) {
      ShowControl(283, false);
      ShowControl(213, false);
      if (complexForm) {
        ShowControl(282, false);
        ShowControl(212, false);
      }
    }
    if ((k == kind::Point && c.flags[9] == 0) || (k == kind::Point3 && system < 1)) {
      ShowControl(272, false);
      ShowControl(273, false);
    }
  }
  if (k == kind::Revolution) {
    const std::int16_t profile = c.aux[0];
    if (profile != kind::Parametric) {
      ShowControl(281, false);
      ShowControl(211, false);
    }
    if (profile == kind::Polar) {
      ShowControl(282, false);
      ShowControl(212, false);
    } else {
      ShowControl(283, false);
      ShowControl(213, false);
    }
  }
  if (k == kind::Recursion && c.flags[6] != 0) {
    ShowControl(212, false);
    ShowControl(282, false);
    SetText(281, platform::LoadString(kNewZ) + " =");
  }
  if (k == kind::PointList && c.aux[0] != kind::Explicit) SetText(281, "t =");
}

void TEditExmpDlg::Recaption() {
  if (kind_ == kind::Parametric) {
    SetCaption(GetCheck(276) != 0 ? "r = f(t) , " + platform::LoadString(kTheta) + " = g(t)" : "x = f(t) , y = g(t)");
  }
  if (kind_ == kind::Point || kind_ == kind::Point3) {
    const int system = kind_ == kind::Point3 ? copy_.fieldMode : (copy_.flags[9] != 0 ? 1 : 0);
    const bool hide = GetCheck(276) != 0 || (system > 0 && IsControlVisible(272) && GetCheck(272) != 0);
    ShowControl(277, !hide);
  }
}

void TEditExmpDlg::Notify(int id, platform::ControlEvent event) {
  if (event == platform::ControlEvent::Clicked && (id == 272 || id == 276)) Recaption();
}

// ------------------------------------------------------------ buttons

void TEditExmpDlg::ColourButton(int code, int keyword) {
  // The colour window names what it colours.
  colourChanged_ = true;
  const std::string title = platform::LoadString(keyword);
  win_.OpenColorWindow(win_.ColorSlotIdB[static_cast<std::size_t>(code)], code,
                       win_.ColorSlotIdA[static_cast<std::size_t>(code)], &title);
}

int TEditExmpDlg::ColourKeyword() const {
  switch (kind_) {
    case kind::Point:
    case kind::Point3: return kPointWord;
    case kind::Line: return kLineWord;
    case kind::Segment:
    case kind::Segment3: return kSegmentWord;
    case kind::Plane: return kPlaneWord;
    case kind::Surface:
    case kind::CylSurface:
    case kind::ParamSurface:
    case kind::ImplicitSurface:
    case kind::Tube:
    case kind::Revolution: return kSurfaceWord;
    default: return kCurveWord;
  }
}

int TEditExmpDlg::HelpKeyword() const {
  const int k = kind_;
  if (k >= 301 && k <= 310) return k - 49;
  if (k == kind::Recursion3) return 263;
  if (k == kind::Plane) return kPlaneWord;
  if (k == kind::SphSurface) return 277;
  if (k == kind::Explicit) return controls_->kind == kind::Lagrange ? 204 : 240;
  if (k == kind::PointList) return 248;
  if ((k >= 202 && k <= 205) || (k >= 207 && k <= 212)) return k + 39;
  return 0;
}

void TEditExmpDlg::Command(int id) {
  switch (id) {
    case kBtnColour1: ColourButton(kSlotColour1, ColourKeyword()); break;
    case kBtnColour2: ColourButton(kSlotColour2, ColourKeyword()); break;
    case kBtnLine: ColourButton(kSlotLine, ColourKeyword()); break;
    case kBtnField:
      ColourButton(kSlotField, kind_ == kind::Trajectory || kind_ == kind::Trajectory3 ? kSegmentWord : kCurveWord);
      break;
    case kBtnSecond: ColourButton(kSlotColour2, ColourKeyword()); break;
    case kBtnHelp: win_.ShowHelpResource(win_.HelpNames[1], platform::LoadString(HelpKeyword())); break;
    default: break;
  }
}

void TEditExmpDlg::CmCancel() {
  if (colourChanged_) win_.ColorChanged();
  TDlg::CmCancel();
}

// ------------------------------------------------------------ reading

bool TEditExmpDlg::Fail(std::uint16_t code, int id) {
  win_.MessageById(code);
  if (Has(id) && id >= 211 && id <= 236) {
    SetFocus(id);
    SelectText(id);
  }
  return false;
}

bool TEditExmpDlg::ReadInt(int id, std::int32_t lo, std::int32_t hi, std::int32_t& out) {
  const std::uint16_t code = win_.EvalIntInRange(GetText(id), lo, hi, out);
  return code == 0 || Fail(code, id);
}

bool TEditExmpDlg::ReadFormula(int id, int text, std::uint32_t& mask) {
  const std::string typed = Cut(GetText(id));
  const std::uint16_t code = win_.Compile(typed);
  win_.currentTree.reset();
  if (code != 0) return Fail(code, id);
  auto& slot = copy_.text[static_cast<std::size_t>(text)];
  if (typed != slot) mask |= change::Recompile | change::Data;
  slot = typed;
  return true;
}

bool TEditExmpDlg::ReadFormulas(std::uint32_t& mask) {
  const std::uint16_t k = kind_;
  const std::int16_t profile = copy_.aux[0];
  if (k == kind::PointList && Has(214)) copy_.text[TextFourth] = Cut(GetText(214));
  if (Derived()) return true;
  if (Has(211) && !(k == kind::Revolution && profile != kind::Parametric)) {
    if (!ReadFormula(211, TextX, mask)) return false;
    if (k == kind::Series) {
      ExprPtr index = win_.CompileOrNull(copy_.text[TextX]);
      if (!index || index->left || index->right || index->third || index->code < OpVarA || index->code > OpVarZ)
        return Fail(kNotUnderstood, 211);
    }
  }
  const bool skip212 = controls_->kind == kind::Lagrange || k == kind::IntegralData ||
                       ((k == kind::Point || k == kind::Recursion) && copy_.flags[6] != 0) ||
                       (k == kind::Revolution && profile == kind::Polar);
  if (Has(212) && !skip212 && !ReadFormula(212, TextY, mask)) return false;
  if (Has(213) && k != kind::Point && !(k == kind::Revolution && profile != kind::Polar) &&
      !ReadFormula(213, TextZ, mask))
    return false;
  const bool restricted = k == kind::Implicit || k == kind::Trajectory || k == kind::Trajectory3;
  if (Has(214) && k != kind::Plane && k != kind::PointList && !(restricted && GetCheck(272) == 0) &&
      !ReadFormula(214, TextFourth, mask))
    return false;
  if ((k == kind::Segment3 || k == kind::Plane) && !ReadFormula(215, TextFifth, mask)) return false;
  if (k == kind::Segment3 && !ReadFormula(216, TextSixth, mask)) return false;
  if (k == kind::Plane) {
    std::string point = Cut(GetText(214));
    std::string inner = point;
    if (inner.size() >= 2 && inner.front() == '(' && inner.back() == ')') inner = inner.substr(1, inner.size() - 2);
    std::array<ExprPtr, 3> trees;
    const std::uint16_t code = win_.CompileTriple(inner, trees);
    if (code != 0) return Fail(code, 214);
    if (point != copy_.text[TextFourth]) mask |= change::Recompile | change::Data;
    copy_.text[TextFourth] = inner;
  }
  if (k == kind::Implicit || k == kind::ImplicitSurface) {
    const std::string equation = Cut(GetText(218));
    std::string expression;
    if (!SplitAtEquals(expression, equation)) return Fail(kNoEquals, 218);
    const std::uint16_t code = win_.Compile(expression);
    win_.currentTree.reset();
    if (code != 0) return Fail(code, 218);
    const int target = k == kind::Implicit ? TextZ : TextFourth;
    if (equation != copy_.text[TextDescription]) mask |= change::Recompile | change::Data;
    copy_.text[TextDescription] = equation;
    copy_.text[static_cast<std::size_t>(target)] = expression;
  }
  if (k == kind::SphSurface) {
    const std::string& r = copy_.text[TextFourth];
    const std::string texts[3] = {"(" + r + ")sin(u)cos(t)", "(" + r + ")sin(u)sin(t)", "(" + r + ")cos(u)"};
    for (const auto& t : texts)
      if (t.size() > ExmpRec::MaxText) return Fail(kOutOfRange, 214);
    for (int j = 0; j < 3; ++j) copy_.text[static_cast<std::size_t>(j)] = texts[j];
  }
  return true;
}

bool TEditExmpDlg::ReadRevolutionBounds(std::uint32_t& mask) {
  const int ids[4] = {221, 222, 223, 224};
  long double* targets[4] = {&copy_.extra[2].x, &copy_.extra[3].x, &copy_.extra[2].y, &copy_.extra[3].y};
  int letters[4] = {};
  for (int j = 0; j < 4; ++j) {
    std::string text = GetText(ids[j]);
    long double v = 0;
    const std::uint16_t code = win_.EvalAssignment(text, v, letters[j]);
    if (code != 0) return Fail(code, ids[j]);
    if (std::fabs(v - *targets[j]) > kBoundGap) mask |= change::Recompile;
    *targets[j] = v;
  }
  const long p = static_cast<long>(copy_.extra[1].x), q = static_cast<long>(copy_.extra[1].y);
  const long newP = letters[2] * 100 + letters[0], newQ = letters[3] * 100 + letters[1];
  if (newP != p || newQ != q) mask |= change::Recompile;
  copy_.extra[1].x = newP;
  copy_.extra[1].y = newQ;
  copy_.flags[7] = 1;
  return true;
}

bool TEditExmpDlg::ReadBounds(std::uint32_t& mask) {
  if (kind_ == kind::Revolution) return ReadRevolutionBounds(mask);
  const bool lockable = kind_ == kind::Explicit || kind_ == kind::IntegralData;
  const bool locked = lockable && GetCheck(271) != 0;
  long double values[4] = {copy_.domainLow.x, copy_.domainLow.y, copy_.domainHigh.x, copy_.domainHigh.y};
  long double marks[2][2] = {};
  for (int j = 0; j < 4; ++j) {
    const int id = 221 + j;
    if (!Has(id)) continue;
    std::string text = GetText(id);
    if (HasMarks(kind_) && (id == 221 || id == 223)) {
      auto& m = marks[id == 221 ? 0 : 1];
      text = SplitMarks(text, m[0], m[1]);
      if (kind_ == kind::Polar || kind_ == kind::Parametric) m[1] = 0;
      if (lockable && !locked) m[0] = m[1] = 0;
    }
    long double v = 0;
    const std::uint16_t code = win_.EvalConstant(text, v);
    if (code != 0) return Fail(code, id);
    values[j] = v;
  }
  if ((Has(223) && values[2] < values[0] + kBoundGap) || (Has(224) && values[3] < values[1] + kBoundGap))
    return Fail(kInconsistent, Has(223) && values[2] < values[0] + kBoundGap ? 223 : 224);
  if (HasMarks(kind_)) {
    copy_.extra[5].x = marks[0][0];
    copy_.extra[1].x = marks[0][1];
    copy_.extra[5].y = marks[1][0];
    copy_.extra[1].y = marks[1][1];
  }
  if (lockable && !locked) {
    // The typed interval is the period; the curve spans the view.
    if (kind_ == kind::Explicit) {
      copy_.extra[2].x = values[0];
      copy_.extra[2].y = values[2] - values[0];
    }
    values[0] = win_.View().Limits().xmin;
    values[2] = win_.View().Limits().xmax;
  }
  const long double old[4] = {copy_.domainLow.x, copy_.domainLow.y, copy_.domainHigh.x, copy_.domainHigh.y};
  for (int j = 0; j < 4; ++j)
    if (std::fabs(values[j] - old[j]) > kBoundGap) mask |= change::Recompile | change::Data;
  copy_.domainLow = LdPoint2{values[0], values[1]};
  copy_.domainHigh = LdPoint2{values[2], values[3]};
  return true;
}

bool TEditExmpDlg::ReadNumbers(std::uint32_t& mask) {
  const std::uint16_t k = kind_;
  std::int32_t v = 0;
  auto note = [&](auto& field, long value, std::uint32_t bit) {
    if (static_cast<long>(field) != value) mask |= bit;
    field = static_cast<std::remove_reference_t<decltype(field)>>(value);
  };
  if (Has(215) && k != kind::Segment3 && k != kind::Plane) {
    std::string text = GetText(215);
    if (k >= kind::Explicit && k <= kind::Parametric) {
      const bool marker = text.find('@') != std::string::npos;
      std::erase(text, '@');
      note(copy_.flags[0], marker ? 1 : 0, change::Data);
    }
    const std::uint16_t code = win_.EvalIntInRange(text, -10000, 10000, v);
    if (code != 0 || v == 0) return Fail(code != 0 ? code : kOutOfRange, 215);
    note(copy_.density, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)), change::Data);
  }
  std::int32_t d1 = static_cast<std::int16_t>(copy_.divisions[0]);
  std::int32_t d2 = static_cast<std::int16_t>(copy_.divisions[1]);
  const bool series = k == kind::Series;
  const std::int32_t lo = series ? -32765 : 1, hi = series ? 32767 : kMaxGrid;
  std::int16_t axisCode = copy_.aux[1];
  if (Has(216) && k != kind::Segment3) {
    std::string text = GetText(216);
    if (k == kind::Revolution) {
      axisCode = 0;
      if (const std::size_t at = text.find('@'); at != std::string::npos) {
        const long d = std::strtol(text.c_str() + at + 1, nullptr, 10);
        if (d % 10 >= 1 && d % 10 <= 3 && (d / 10 == 0 || d / 10 == 1)) axisCode = static_cast<std::int16_t>(d);
        text.resize(at);
      }
    }
    const std::uint16_t code = win_.EvalIntInRange(text, lo, hi, d1);
    if (code != 0) return Fail(code, 216);
    if (k == kind::Revolution && axisCode > 0) d1 = 2 * (d1 - (axisCode < 10 ? 1 : 0));
  }
  if (Has(217) && !ReadInt(217, lo, hi, d2)) return false;
  if (series && d2 < d1) return Fail(kInconsistent, 217);
  if (Has(216) && Has(217) && !series) {
    const long cells = k == kind::Revolution && axisCode > 0 ? (2L * d1 + 3) * (d2 + 1) : (d1 + 1L) * (d2 + 1);
    if (cells > kMaxGrid) return Fail(kOutOfRange, 216);
  }
  if (Has(216) && k != kind::Segment3) {
    note(copy_.divisions[0], static_cast<std::uint16_t>(d1),
         k == kind::Revolution && axisCode > 0 ? change::Recompile : change::Data);
    note(copy_.aux[1], axisCode, change::Recompile);
  }
  if (Has(217)) note(copy_.divisions[1], static_cast<std::uint16_t>(d2), change::Data);
  if (Has(219)) {
    if (!ReadInt(219, 1, 32000, v)) return false;
    note(copy_.cuts[0], v, change::Look);
  }
  if (Has(220)) {
    if (!ReadInt(220, 2, 32000, v)) return false;
    note(copy_.cuts[1], v, change::Look);
  }
  if (Has(225)) {
    if (k == kind::Trajectory || k == kind::SlopeField || k == kind::Trajectory3) {
      std::string text = GetText(225);
      long double length = 0;
      int letter = 0;
      const std::uint16_t code = win_.EvalAssignment(text, length, letter);
      if (code != 0) return Fail(code, 225);
      const std::int32_t tenths = RoundToInt(length * 10);
      if (tenths < 2 || letter > 24) return Fail(kOutOfRange, 225);
      note(copy_.arrowLength, tenths, change::Data);
      note(copy_.aux[4], letter, change::Data);
      if (letter > 0) win_.SetVariable(letter, length);
    } else {
      if (!ReadInt(225, 1, 100, v)) return false;
      note(copy_.rows, v, change::Data);
    }
  }
  if (Has(226)) {
    if (!ReadInt(226, 1, 100, v)) return false;
    note(copy_.rows, v, change::Data);
  }
  if (Has(227)) {
    std::string text = GetText(227);
    const bool asDefault = !text.empty() && text.back() == '@';
    if (asDefault) text.pop_back();
    const std::uint16_t code = win_.EvalIntInRange(text, 1, 30, v);
    if (code != 0) return Fail(code, 227);
    note(copy_.pen.b, v, change::Look);
    if (asDefault) win_.DefaultPenWidth = static_cast<std::int16_t>(v);
  }
  long double x = 0;
  const bool arrowKind = k == kind::Parametric || k == kind::SpaceCurve;
  if (Has(234)) {
    const std::uint16_t code = win_.EvalConstant(GetText(234), x);
    if (code != 0) return Fail(code, 234);
    if (arrowKind) {
      if (GetCheck(271) != 0 && (x < copy_.domainLow.x || x > copy_.domainHigh.x)) return Fail(kOutOfRange, 234);
      copy_.extra[3].x = x;
    } else {
      copy_.extra[0].x = x;
    }
  }
  if (Has(235)) {
    if (arrowKind || k == kind::Segment || k == kind::Segment3) {
      if (!ReadInt(235, 1, 1000, v)) return false;
      note(copy_.aux[3], v - 10, change::Look);
    } else if (series) {
      if (!ReadInt(235, 1, 1000, v)) return false;
      note(copy_.aux[0], v, change::Look);
    } else {
      const std::uint16_t code = win_.EvalConstant(GetText(235), x);
      if (code != 0) return Fail(code, 235);
      if (k == kind::Cycloid && !(x > 0)) return Fail(kPositive, 235);
      copy_.extra[0].y = x;
    }
  }
  if (Has(236)) {
    const std::uint16_t code = win_.EvalConstant(GetText(236), x);
    if (code != 0) return Fail(code, 236);
    copy_.extra[0].z = x;
  }
  if (k == kind::Cycloid) {
    copy_.extra[1] = LdPoint3{1.0L / copy_.extra[0].y, copy_.extra[0].z / copy_.extra[0].y, 0.0L};
  }
  return true;
}

void TEditExmpDlg::ReadChecks(std::uint32_t& mask) {
  const auto before = copy_.flags;
  const std::uint8_t lockBefore = copy_.lockInterval;
  const auto fieldBefore = copy_.fieldMode;
  auto on = [&](int id) { return Has(id) && GetCheck(id) != 0; };
  const std::uint16_t k = kind_;
  const bool surface = copy_.Is3DSurface(true);
  auto& f = copy_.flags;
  if (Has(271)) {
    if (k == kind::Explicit || k == kind::IntegralData) copy_.lockInterval = on(271);
    if (k == kind::Implicit) f[6] = on(271);
    if (k == kind::Parametric || k == kind::SpaceCurve) f[9] = on(271);
    if (k == kind::Trajectory3) copy_.fieldMode = on(271) ? 2 : 0;
  }
  if (Has(272)) {
    if (k == kind::Polar || k == kind::Implicit || k == kind::Trajectory || k == kind::Trajectory3) f[1] = on(272);
    if (controls_->kind == kind::Lagrange) {
      f[6] = on(272);
    } else if (k == kind::Explicit) {
      f[8] = on(272);
      if (on(272)) copy_.lockInterval = 0;  // a periodic curve spans the view
    }
    if (k == kind::Point || k == kind::Point3 || k == kind::Series) f[7] = on(272);
    f[2] = on(272);
  }
  if (Has(273)) f[8] = on(273);
  if (Has(274)) {
    if (surface)
      f[9] = !on(274);
    else
      f[3] = on(274);
  }
  if (Has(275)) f[10] = on(275);
  if (Has(276)) {
    if (surface || k == kind::Parametric || k == kind::Point || k == kind::Point3 || k == kind::Series ||
        k == kind::Recursion || k == kind::Recursion3)
      f[11] = on(276);
    f[4] = !on(276);
  }
  if (Has(277)) f[0] = on(277);
  for (int j = 0; j < ExmpRec::FlagCount; ++j) {
    if (f[static_cast<std::size_t>(j)] == before[static_cast<std::size_t>(j)]) continue;
    mask |= (j == 2 || j == 4) ? change::Look : change::Data;
    if (j == 11 && k == kind::Parametric) mask |= change::Recompile;
    if ((j == 1 || j == 2) && (k == kind::Implicit || k == kind::Trajectory || k == kind::Trajectory3))
      mask |= change::Recompile;
  }
  if (copy_.lockInterval != lockBefore || copy_.fieldMode != fieldBefore) mask |= change::Data;
  if (k == kind::Segment && on(275)) mask |= change::SegmentPoints;
}

void TEditExmpDlg::ReadRadios(std::uint32_t& mask) {
  auto first = [&](int from, int count) {
    for (int j = 0; j < count; ++j)
      if (Has(from + j) && GetCheck(from + j) != 0) return j;
    return -1;
  };
  const std::uint16_t k = kind_;
  if (k == kind::Segment || k == kind::Line || k == kind::Point || k == kind::Trajectory || k == kind::SlopeField ||
      k == kind::Point3) {
    const int choice = first(251, 2);
    const std::uint16_t mode = choice < 0 ? 2 : static_cast<std::uint16_t>(choice);
    if (mode != copy_.fieldMode) mask |= change::Look;
    copy_.fieldMode = mode;
  }
  if (k == kind::Segment || k == kind::Segment3) {
    const int heads = first(k == kind::Segment ? 254 : 251, 4);
    if (heads >= 0 && heads != copy_.aux[4]) mask |= change::Look;
    if (heads >= 0) copy_.aux[4] = static_cast<std::int16_t>(heads);
  }
  if (k == kind::Cycloid) {
    const std::uint8_t left = Has(251) && GetCheck(251) != 0 ? 1 : 0;
    if (left != copy_.flags[6]) mask |= change::Data;
    copy_.flags[6] = left;
  }
}

bool TEditExmpDlg::StoreFields() {
  // Each OK reads into a fresh copy, so a refused OK leaves nothing behind.
  copy_ = ExmpRec{};
  copy_.CopyFrom(win_.Example(index_), false);
  copy_.kind = kind_;
  auto& colourSlots = win_.ColorSlot;
  std::uint32_t mask = 0;
  const ExmpRec& original = win_.Example(index_);
  copy_.colour1 = static_cast<std::uint16_t>(colourSlots[kSlotColour1]);
  copy_.colour2 = static_cast<std::uint16_t>(colourSlots[kSlotColour2]);
  copy_.pen.a = static_cast<std::uint16_t>(colourSlots[kSlotLine]);
  const bool fieldKind = kind_ == kind::Trajectory || kind_ == kind::SlopeField || kind_ == kind::Trajectory3;
  if (fieldKind) copy_.aux[0] = colourSlots[kSlotField];
  if (copy_.colour1 != original.colour1 || copy_.colour2 != original.colour2 || copy_.pen.a != original.pen.a ||
      (fieldKind && copy_.aux[0] != original.aux[0]))
    mask |= change::Look;
  ReadChecks(mask);
  if (!ReadFormulas(mask) || !ReadBounds(mask) || !ReadNumbers(mask)) return false;
  ReadRadios(mask);
  if (mask != 0) copy_.visible = 1;
  if (kind_ == kind::Implicit || kind_ == kind::ImplicitSurface || kind_ == kind::Revolution) copy_.flags[7] = 1;
  if (kind_ == kind::Segment || kind_ == kind::Line || kind_ == kind::Point || kind_ == kind::Point3)
    copy_.pen.c = copy_.fieldMode;
  // A changed pen of an implicit curve goes to its traced pieces too.
  if (kind_ == kind::Implicit && (copy_.pen.b != original.pen.b || copy_.pen.a != original.pen.a))
    for (DefRec& d : win_.Example(index_).defList) {
      d.pen.a = copy_.pen.a;
      d.pen.b = copy_.pen.b;
    }
  WriteBack();
  if (changeMask_ != nullptr) *changeMask_ = mask;
  return true;
}

void TEditExmpDlg::WriteBack() {
  ExmpRec& r = win_.Example(index_);
  const auto texts = r.text;
  const std::uint16_t storedKind = r.kind;
  r.CopyFrom(copy_, false);
  r.kind = storedKind;
  if (exmp::IsDerivedRecord(r)) {
    const auto fresh = r.text;
    r.text = texts;
    if (kind_ == kind::PointList) r.text[TextFourth] = fresh[TextFourth];
    if (kind_ == kind::Plane) r.text[TextFifth] = fresh[TextFifth];
  }
  if (kind_ == kind::PointList && !r.values.empty()) {
    r.listCount = static_cast<std::uint16_t>(ScanNumberList(r.text[TextFourth], r.values));
  }
  if ((kind_ == kind::Explicit || kind_ == kind::IntegralData) && r.lockInterval != 0) {
    r.tableLow = r.domainLow.x;
    r.tableHigh = r.domainHigh.x;
  }
  win_.MakeDescription(index_);
  if (colourChanged_) win_.ColorChanged();
}

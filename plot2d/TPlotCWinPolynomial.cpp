// Polynomials through points: command 913 makes one through three points
// around the view centre and enters the edit mode (mouse mode 126, menu
// "LAGMENU"), where the points are dragged with the left button and set,
// typed or removed with the right one; every change solves for the
// coefficients again, and the curve is always built from them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "math/NumberFormat.h"
#include "platform/FrameWindow.h"
#include "platform/MouseDrag.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot/TEditCoorDlg.h"
#include "plot/TEditExmpDlg.h"
#include "plot2d/CurveFields.h"
#include "plot2d/TPlotCWin.h"
#include "shell/TTextWin.h"

namespace {

// A polynomial is kept as a table of points, and its coefficients are derived from them.
// ComputePolynomialCoefficients copies the points, lets SolvePolynomial fit them, records success
// in polynomialSolved_ and compiles the curve again. Creating, loading, dragging and editing all
// go through it. While the edit mode lasts, editedPolynomial_ holds the record's index and mouse
// clicks are matched to its points by FindLagrangePoint; leaving the mode sets it back to -1.
constexpr char kEditMenu[] = "LAGMENU";
constexpr int kEditTitle = 203;         // "editar polinómica"
constexpr int kListingTitle = 206;      // "coefficients"
constexpr std::uint16_t kNoRoom = 4;    // "no hay espacio"
constexpr std::uint16_t kNothing = 10;  // "nada que mostrar"
constexpr std::uint16_t kTwoNeeded = 26;
constexpr std::uint16_t kInconsistent = 6;  // "datos inconsistentes": the points fit no polynomial
// An entry no larger than this in absolute value counts as zero and can't serve as a pivot.
constexpr long double kPivot = 1e-16L;
constexpr long double kHitPixels = 4.0L;
constexpr int kMaxDegree = static_cast<int>(TPlotCWin::kPolynomialPoints) - 1;

}  // namespace

// ------------------------------------------------------------ the solver

bool TPlotCWin::EliminateColumn(Matrix9& w, Matrix9& b, int n, int c) {
  // Looks from row c downwards for the first usable pivot, not the largest. The test is negated so
  // that a NaN entry is passed over too.
  int r = c;
  while (r < n && !(std::fabs(w[r][c]) > kPivot)) ++r;
  if (r == n) return false;
  // Rows are exchanged in both matrices, because b must undergo the same operations as w to end up
  // as the inverse.
  if (r != c) {
    std::swap(w[r], w[c]);
    std::swap(b[r], b[c]);
  }
  const long double p = w[c][c];
  // Columns left of c are already zero in this row, so w is divided only to the right of the
  // pivot, while b needs its full row. The pivot itself is set to 1 directly.
  for (int j = c + 1; j < n; ++j) w[c][j] /= p;
  for (int j = 0; j < n; ++j) b[c][j] /= p;
  w[c][c] = 1;
  for (int i = 0; i < n; ++i) {
    if (i == c) continue;
    const long double f = w[i][c];
    for (int j = c + 1; j < n; ++j) w[i][j] -= f * w[c][j];
    for (int j = 0; j < n; ++j) b[i][j] -= f * b[c][j];
    w[i][c] = 0;
  }
  return true;
}

// Starts b as the identity and reduces a copy of a to the identity, which turns b into the
// inverse. On false, b is left partly reduced and must not be used.
bool TPlotCWin::InvertMatrix(const Matrix9& a, Matrix9& b, int n) {
  Matrix9 w = a;
  for (auto& row : b) row.fill(0.0L);
  for (int i = 0; i < n; ++i) b[i][i] = 1;
  for (int c = 0; c < n; ++c)
    if (!EliminateColumn(w, b, n, c)) return false;
  return true;
}

namespace {

// The coefficients of sum a[j] ((x - centre) / scale)^j as powers of x, by
// Horner's rule on polynomials: q := q ((x - centre) / scale) + a[j].
void ToPowersOfX(const std::vector<long double>& a, int n, long double centre, long double scale,
                 std::vector<long double>& c) {
  std::vector<long double> q(static_cast<std::size_t>(n), 0.0L);
  for (int j = n - 1; j >= 0; --j) {
    // Runs downwards because q[k] needs the old q[k - 1]. With a = {1, 2}, centre 3 and scale 2,
    // the first round leaves q = {2, 0} and the second {-2, 1}, which is 1 + 2 (x - 3) / 2 = x -
    // 2.
    for (int k = n - 1; k >= 0; --k) {
      const long double shifted = k > 0 ? q[static_cast<std::size_t>(k) - 1] / scale : 0.0L;
      q[static_cast<std::size_t>(k)] = shifted - q[static_cast<std::size_t>(k)] * centre / scale;
    }
    q[0] += a[static_cast<std::size_t>(j)];
  }
  // The result has the full table length, so coefficients above the degree are 0.
  c.assign(TPlotCWin::kPolynomialPoints, 0.0L);
  std::copy(q.begin(), q.end(), c.begin());
}

}  // namespace

bool TPlotCWin::SolvePolynomial(const std::array<LdPoint2, kPolynomialPoints>& points, int d,
                                std::vector<long double>& coefficients) {
  if (d < 1 || d > kMaxDegree) return false;
  const int n = d + 1;
  // The normal matrix needs sums of powers up to 2d, so degree 2 uses powers 0 to 4.
  const int m = 2 * d + 1;
  // The powers of x itself make the normal matrix too ill-conditioned for
  // points far from 0 (x = 10 ... 18 misses its points by tenths): the
  // system is solved in t = (x - centre) / scale, which runs over [-1, 1].
  long double lowest = points[0].x, highest = points[0].x;
  for (int k = 1; k < n; ++k) {
    lowest = std::min(lowest, points[static_cast<std::size_t>(k)].x);
    highest = std::max(highest, points[static_cast<std::size_t>(k)].x);
  }
  // For x from 10 to 18 the centre is 14 and the scale 4, so 10 becomes -1 and 18 becomes 1.
  const long double centre = (lowest + highest) / 2;
  const long double scale = (highest - lowest) / 2;
  if (!(scale > 0) || !std::isfinite(scale)) return false;  // all points at one x
  auto& P = fitAugmented_;                                  // the power table, one row per point
  for (int k = 0; k < n; ++k) {
    const long double t = (points[static_cast<std::size_t>(k)].x - centre) / scale;
    P[k][0] = 1;
    for (int j = 1; j < m; ++j) P[k][j] = P[k][j - 1] * t;
  }
  // S[j] is the sum of t^j over the points, and entry (r, c) of the normal matrix is S[r + c]. As
  // there are as many points as unknowns, the solution passes through the points and isn't a
  // compromise between them.
  std::array<long double, 2 * kPolynomialPoints> S{};
  for (int j = 0; j < m; ++j)
    for (int k = 0; k < n; ++k) S[static_cast<std::size_t>(j)] += P[k][j];
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) fitMatrixA_[r][c] = S[static_cast<std::size_t>(r + c)];
  if (!InvertMatrix(fitMatrixA_, fitMatrixB_, n)) return false;
  // Once inverted, the normal matrix is no longer needed, and fitMatrixA_ is reused for the
  // product of P and the inverse: one row per point, one column per coefficient. Weighting its
  // rows by y then gives the coefficients in t.
  for (int k = 0; k < n; ++k)
    for (int c = 0; c < n; ++c) {
      long double sum = 0;
      for (int j = 0; j < n; ++j) sum += P[k][j] * fitMatrixB_[c][j];
      fitMatrixA_[k][c] = sum;
    }
  std::vector<long double> a(static_cast<std::size_t>(n), 0.0L);
  for (int c = 0; c < n; ++c) {
    long double sum = 0;
    for (int k = 0; k < n; ++k) sum += fitMatrixA_[k][c] * points[static_cast<std::size_t>(k)].y;
    a[static_cast<std::size_t>(c)] = sum;
  }
  std::vector<long double> c;
  ToPowersOfX(a, n, centre, scale, c);
  // The output is assigned only after this check, so a failed fit leaves the caller's coefficients
  // as they were.
  for (long double v : c)
    if (!std::isfinite(v)) return false;
  coefficients = std::move(c);
  return true;
}

void TPlotCWin::ComputePolynomialCoefficients(std::int16_t i) {
  // Cleared first, so that each early return below reports failure to callers that test the flag.
  polynomialSolved_ = false;
  if (!IsValidIndex(i) || !exmp::IsPolynomial(Example(i))) return;
  ExmpRec& r = Example(i);
  const int d = ExplicitFields(r).PolynomialDegree();
  if (d < 1 || d > kMaxDegree || r.points.size() < static_cast<std::size_t>(d) + 1) return;
  fitPoints_.fill({});
  for (int k = 0; k <= d; ++k) fitPoints_[static_cast<std::size_t>(k)] = {r.points[k].x, r.points[k].y};
  // If the fit fails, r.values keeps the last solution and the curve isn't compiled again.
  polynomialSolved_ = SolvePolynomial(fitPoints_, d, r.values);
  // The curve is made from its table: it follows every new solution.
  if (polynomialSolved_) CompileExample(i);
}

// ------------------------------------------------------------ documents

void TPlotCWin::StoreRecordPieces(std::int16_t i) {
  if (IsExplicitWithFlag(i)) StorePolynomialPoints(i);
}

void TPlotCWin::LoadRecordPieces(std::int16_t i) {
  if (IsExplicitWithFlag(i)) LoadPolynomialPoints(i);
}

void TPlotCWin::StorePolynomialPoints(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  ExmpRec& r = Example(i);
  // Coordinates are stored in pairs, x at 2k and y at 2k + 1, so point 2 takes places 4 and 5.
  // Places without a point are written as 0, so no older values remain there.
  for (int k = 0; k < static_cast<int>(kPolynomialPoints); ++k) {
    const LdPoint3 p = k < static_cast<int>(r.points.size()) ? r.points[k] : LdPoint3{};
    curve::StoredPolynomialCoordinate(r, 2 * k) = p.x;
    curve::StoredPolynomialCoordinate(r, 2 * k + 1) = p.y;
  }
}

void TPlotCWin::LoadPolynomialPoints(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  ExmpRec& r = Example(i);
  // The table gets its full length whatever the degree; the solver then reads just the first
  // degree + 1 points.
  r.points.resize(kPolynomialPoints);
  for (int k = 0; k < static_cast<int>(kPolynomialPoints); ++k)
    r.points[k] = {curve::StoredPolynomialCoordinate(r, 2 * k), curve::StoredPolynomialCoordinate(r, 2 * k + 1), 0.0L};
  ComputePolynomialCoefficients(i);
}

// ------------------------------------------------------------ the mode

void TPlotCWin::CmLagrangePoly() {
  if (!HasRoom(true)) return;
  const LdRect box = View().Limits();
  if (!AddItem(kind::Lagrange, box.xmin, box.xmax, "", "", "", "", "")) return;
  // The new item is the last one in the inventory, which is how its index is found.
  const auto i = static_cast<std::int16_t>(Inventory().LastUsed());
  ExmpRec& r = Example(i);
  ++polynomialCounter_;
  Pens().AdvanceLine();
  r.colour1 = r.pen.a;
  const ExplicitFields graph(r);
  graph.SeedLetter() = -1;
  graph.PolynomialDegree() = 2;
  graph.PolynomialNumber() = static_cast<std::uint16_t>(polynomialCounter_);
  r.rows = 2;
  const long double cx = (box.xmin + box.xmax) / 2, cy = (box.ymin + box.ymax) / 2;
  const long double hx = (box.xmax - box.xmin) / 2, hy = (box.ymax - box.ymin) / 2;
  r.points.assign(kPolynomialPoints, LdPoint3{});
  // The points form a shallow V inside the view: for a view from -10 to 10 both ways they are (-7,
  // 0), (0, -6) and (7, 0). Their different x values make the first fit solvable.
  r.points[0] = {cx - 0.7L * hx, cy, 0.0L};
  r.points[1] = {cx, cy - 0.6L * hy, 0.0L};
  r.points[2] = {cx + 0.7L * hx, cy, 0.0L};
  ExplicitFields(r).PointsShown() = 1;
  MakeDescription(i);
  r.SetText(TextY, r.text[TextDescription]);
  ComputePolynomialCoefficients(i);
  CompileExample(i);
  AddEquationCaption(i);
  MarkEquationEdit(false);
  EnterLagrangeMode(i);
  AnimateFrame(i);
  RefreshToolDialogs(true);
  Document().SetModified(true);
  Activate();
}

void TPlotCWin::EnterLagrangeMode(std::int16_t i) {
  StoreMode(MouseMode::PolynomialEdit);
  editedPolynomial_ = i;
  MarkEquationEdit(false);
  if (auto* frame = dynamic_cast<platform::FrameWindow*>(this)) {
    frame->AssignMenu(kEditMenu);
    LoadAccelerators(kEditMenu);
  }
  // The title is saved only if none is held yet. Entering again without leaving would otherwise
  // save the edit title as the window's own.
  if (savedTitle_.empty()) savedTitle_ = Title();
  SetTitle(platform::LoadString(kEditTitle));
  UpdateMenuChecks(true);
  Invalidate(false);
}

void TPlotCWin::CmEndLagrangeMode() {
  // LeaveLagrangeMenu resets the member to -1, so this copy keeps the index for the updates below.
  const std::int16_t i = editedPolynomial_;
  StoreMode(MouseMode::Coordinates);
  if (IsValidIndex(i)) {
    // The inventory line counts the points the mode leaves.
    MakeDescription(i);
    Example(i).SetText(TextY, Example(i).text[TextDescription]);
    UpdateEquationCaption(i);
    RefreshInventoryDialog(i);
    RecomputeDependents(i);
  }
  LeaveLagrangeMenu();
  Repaint(1);
  RefreshToolDialogs(true);
  Activate();
}

void TPlotCWin::LeaveLagrangeMenu() {
  editedPolynomial_ = -1;
  MarkEquationEdit(true);
  if (auto* frame = dynamic_cast<platform::FrameWindow*>(this)) {
    frame->AssignMenu(kMenuName);
    LoadAccelerators(kMenuName);
  }
  if (!savedTitle_.empty()) SetTitle(savedTitle_);
  // Emptied so that the next entry into the mode saves the title afresh.
  savedTitle_.clear();
  UpdateMenuChecks(true);
}

void TPlotCWin::CmLagrangeAttributes() {
  if (!IsValidIndex(editedPolynomial_)) return;
  std::uint32_t changed = 0;
  const int result = TEditExmpDlg(*this, editedPolynomial_, &changed).Execute();
  // Cancelling, or confirming without a change, must neither mark the document nor repaint.
  if (result != platform::Dialog::kIdOk || changed == 0) return;
  ComputePolynomialCoefficients(editedPolynomial_);
  Document().SetModified(true);
  Repaint(1);
}

void TPlotCWin::CmLagrangeCoordinates() {
  polynomialCoordinates_ = !polynomialCoordinates_;
  UpdateMenuChecks(false);
}

void TPlotCWin::CmViewLagrangeEquation() {
  if (!IsValidIndex(editedPolynomial_)) return;
  ExmpRec& r = Example(editedPolynomial_);
  const int d = std::clamp<int>(ExplicitFields(r).PolynomialDegree(), 0, kMaxDegree);
  std::string text;
  for (int c = 0; c <= d; ++c) {
    // A record without a solution may have a short or empty table; missing coefficients are listed
    // as 0.
    const long double v = c < static_cast<int>(r.values.size()) ? r.values[static_cast<std::size_t>(c)] : 0.0L;
    text += "x^" + std::to_string(c) + " :  " + FormatLd(v, 18, 16) + "\r\n";
  }
  TTextWin* out = OutputWin();
  if (out == nullptr) return;
  out->SetText(text);
  out->SetEditorModified(false);
  out->Document().SetFileName("lagrange" + std::to_string(ExplicitFields(r).PolynomialNumber()) + ".txt");
  out->SetTitle(platform::LoadString(kListingTitle) + " [" + r.text[TextDescription] + "]");
  out->SetHidden(false);
  out->Show();
}

void TPlotCWin::CeEditingPolynomial(platform::CommandEnabler& ce) { ce.Enable(editedPolynomial_ >= 0); }

// ------------------------------------------------------------ the mouse

std::int16_t TPlotCWin::FindLagrangePoint(LdPoint2 p) const {
  if (!IsValidIndex(editedPolynomial_)) return -1;
  const ExmpRec& r = Example(editedPolynomial_);
  const LdPoint2 upp = View().UnitsPerPixel();
  const int d = std::min<int>(ExplicitFields(r).PolynomialDegree(), static_cast<int>(r.points.size()) - 1);
  // A hit is less than 4 pixels away in both directions, measured in world units: at 0.05 units
  // per pixel, less than 0.2. Where points lie close together, the lowest index wins.
  for (int k = 0; k <= d; ++k)
    if (std::fabs(p.x - r.points[k].x) < kHitPixels * upp.x && std::fabs(p.y - r.points[k].y) < kHitPixels * upp.y)
      return static_cast<std::int16_t>(k);
  return -1;
}

void TPlotCWin::PolynomialPointsChanged() {
  ComputePolynomialCoefficients(editedPolynomial_);
  // The moved curve belongs to the cached base picture, so that must be marked invalid before the
  // window is painted from the buffer.
  Layers().SetBaseValid(false);
  platform::ClientDc client(*this);
  BlitBackBuffer(*client);
}

void TPlotCWin::DragLagrangePoint(platform::Point pixel) {
  LdPoint2 at;
  PixelToWorldPoint(pixel, at);
  const std::int16_t k = FindLagrangePoint(at);
  if (k < 0) return;
  const std::int16_t i = editedPolynomial_;
  // Point and record are captured by value, so the whole drag moves the point that was hit at the
  // start. The record index is tested again at each move.
  auto moveTo = [this, i, k](platform::Point q) {
    if (!IsValidIndex(i)) return;
    LdPoint2 w;
    PixelToWorldPoint(q, w);
    Example(i).points[static_cast<std::size_t>(k)] = {w.x, w.y, 0.0L};
    PolynomialPointsChanged();
  };
  const platform::Point end = platform::TrackLeftDrag(*this, pixel, moveTo);
  // Puts the point where the button was released. The message about unsolvable points waits until
  // here so that it can't interrupt the drag.
  moveTo(end);
  Document().SetModified(true);
  if (!polynomialSolved_) MessageById(kInconsistent);
}

void TPlotCWin::EditLagrangePoint(platform::Point pixel) {
  if (!IsValidIndex(editedPolynomial_)) return;
  ExmpRec& r = Example(editedPolynomial_);
  LdPoint2 p;
  PixelToWorldPoint(pixel, p);
  const std::int16_t k = FindLagrangePoint(p);
  // A reference into the record: raising or lowering d below changes the stored degree directly.
  std::int16_t& d = ExplicitFields(r).PolynomialDegree();
  // Only a new point needs room, so existing points can still be moved or removed at the highest
  // degree.
  if (k < 0 && d >= kMaxDegree) {
    MessageById(kNoRoom);
    return;
  }
  // Makes room for the place d + 1 that a new point takes.
  if (r.points.size() < kPolynomialPoints) r.points.resize(kPolynomialPoints);
  // The dialog starts from the point's exact coordinates, not from the pixel that happened to be
  // clicked.
  if (k >= 0) p = {r.points[k].x, r.points[k].y};

  enum class Action { Set, Remove, Nothing };
  // Without the coordinate dialog, a click on a point removes it and a click elsewhere adds one.
  // With it, the button decides, and any result but OK or Cancel means removal.
  Action action = k >= 0 ? Action::Remove : Action::Set;
  if (polynomialCoordinates_) {
    const int result = TEditCoorDlg(this, kCoordinateDialogTemplate, p, k >= 0, false).Execute();
    action = result == platform::Dialog::kIdOk       ? Action::Set
             : result == platform::Dialog::kIdCancel ? Action::Nothing
                                                     : Action::Remove;
  }
  if (action == Action::Nothing) return;
  if (action == Action::Set) {
    if (k < 0) {
      ++d;
      r.points[static_cast<std::size_t>(d)] = {p.x, p.y, 0.0L};
    } else {
      r.points[static_cast<std::size_t>(k)] = {p.x, p.y, 0.0L};
    }
  } else {
    if (k < 0) {
      MessageById(kNothing);
      return;
    }
    // Removal lowers the degree by one, and degree 1 with its two points is the lowest that can be
    // solved.
    if (d < 2) {
      MessageById(kTwoNeeded);
      return;
    }
    // Later points close the gap, and the degree drops only after the loop has used it. Removing
    // point 1 at degree 3 moves points 2 and 3 to places 1 and 2 and leaves degree 2.
    for (int j = k; j < d; ++j) r.points[static_cast<std::size_t>(j)] = r.points[static_cast<std::size_t>(j) + 1];
    --d;
  }
  // A set or removed point is a change of the document like a dragged one.
  Document().SetModified(true);
  PolynomialPointsChanged();
  if (!polynomialSolved_) MessageById(kInconsistent);
}

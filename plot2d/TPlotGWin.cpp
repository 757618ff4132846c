/*
 * Runs a guessing game on a plot window: a random equation is compiled into record 0 and drawn,
 * and typed guesses are compared with it at random x values. NewGraph starts a round; TakeGuess
 * compiles the text, asks JudgeGuess and puts a wrong guess into record 1. The inventory's last
 * used index steers the picture: 0 draws the hidden curve alone, 1 draws the guess over it.
 * Results are shown by making them the document name in the caption. SetupWindow prepares both
 * records before the first round, and Destroy stores the settings before the base closes down.
 */
#include "plot2d/TPlotGWin.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "math/Random.h"
#include "platform/Dc.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot2d/TSwitchDlg.h"
#include "shell/TInpDlg.h"

namespace {

constexpr int kStrTitle = 205;   // "adivinar mi ecuación"
constexpr int kStrAnswer = 213;  // "respuesta"
constexpr int kStrGuessColour = 214;
constexpr int kStrAsymptoteColour = 215;
constexpr int kStrPerfect = 542;   // "perfecto!"
constexpr int kStrTryAgain = 543;  // "trate otra vez?"
// Compile error n is explained by string 400 + n, so code 7 loads string 407.
constexpr int kErrorStringBase = 400;
constexpr std::uint16_t kMsgNeedOne = 25;
constexpr std::int16_t kExampleOption = 50;
constexpr std::int16_t kGuessColour = 4;
constexpr std::int16_t kAsymptoteColour = 6;
constexpr int kGuessBuffer = 256;
constexpr long double kAxisGap = 0.001L;
constexpr std::uint16_t kKeyStop = 83;
constexpr char kHelp[] = "KVGHELP";
constexpr int kComposite = 0;
constexpr int kBase = 1;
// The help pages of the menus, in menu order.
constexpr std::array<const char*, 5> kHelpTopics = {"KVGFILEH", "KVGEQUAH", "KVGVIEWH", "KVGBTNSH", "KVGMISCH"};

}  // namespace

KV_DEFINE_COMMANDS(TPlotGWin) = {
    {kCmNewGraph, &TPlotGWin::CmNewGraph},   {kCmTakeGuess, &TPlotGWin::CmGuess},
    {kCmAnswer, &TPlotGWin::CmAnswer},       {kCmSelectFamilies, &TPlotGWin::CmSelectFamilies},
    {kCmSelectAll, &TPlotGWin::CmSelectAll}, {kCmRestart, &TPlotGWin::CmRestart},
};

TPlotGWin::TPlotGWin(platform::Window* parent, const std::string& documentPath) : TPlotCWin(parent, documentPath) {
  AssignMenu(kGuessMenu);
  LoadAccelerators(kGuessMenu);
  Settings().SetFileName(kGuessSettingsFile);
  Inventory().SetNoDerivatives(true);
  // This holds only until SetupWindow finds stored settings, which replace game_ as a whole.
  game_.Set(1, true);
  // The colours must be in their slots before SetupWindow runs, because InitRecord copies them
  // into the records' pens.
  ColorSlot()[kGuessSlot] = kGuessColour;
  ColorSlot()[kAsymptoteSlot] = kAsymptoteColour;
  // These codes come back through EvRepaint when the colour of the slot changes.
  ColorSlotIdA()[kHiddenSlot] = kRepaintHidden;
  ColorSlotIdA()[kGuessSlot] = kRepaintGuess;
  ColorSlotIdA()[kAsymptoteSlot] = kRepaintAsymptotes;
  ColorSlotIdB()[kGuessSlot] = kStrGuessColour;
  ColorSlotIdB()[kAsymptoteSlot] = kStrAsymptoteColour;
  Document().SetFileName(platform::LoadString(kStrTitle));
}

TPlotGWin::~TPlotGWin() = default;

// ------------------------------------------------------------ settings

void TPlotGWin::StoreGameSettings() { guess::StoreSettings(game_, Settings().Block()); }

void TPlotGWin::RestoreGameSettings() { game_ = guess::ReadSettings(Settings().Block()); }

void TPlotGWin::SetupWindow() {
  TPlotCWin::SetupWindow();
  RestoreViewSettings();
  // Without a settings file the constructor's choice stays in force.
  if (Settings().WasRead()) RestoreGameSettings();
  InitRecord(0, kHiddenSlot);
  InitRecord(1, kGuessSlot);
  // Record 1 is ready but lies beyond the last used index, so DrawAll leaves it out until a wrong
  // guess raises the index.
  Inventory().SetLastUsed(0);
  NewGraph();
  Help().SetMain(kHelp);
  Help().SetAll(std::string());
  for (std::size_t k = 0; k < kHelpTopics.size(); ++k) Help().SetTopic(k, kHelpTopics[k]);
  UpdateMenuChecks(false);
  if (NewGraph()) Invalidate();
}

void TPlotGWin::Destroy() {
  // Both stores write into the settings and so come before the base's Destroy.
  StoreViewSettings();
  StoreGameSettings();
  TPlotCWin::Destroy();
}

void TPlotGWin::InitRecord(std::int16_t i, int slot) {
  ExmpRec& r = Example(i);
  r.Init(kind::Explicit, static_cast<std::int16_t>(ColorSlot()[static_cast<std::size_t>(slot)]), kExampleOption);
  r.visible = 1;
}

void TPlotGWin::EvRepaint(int code) {
  switch (code) {
    case kRepaintHidden: Example(0).pen.a = static_cast<std::uint16_t>(ColorSlot()[kHiddenSlot]); break;
    case kRepaintGuess: Example(1).pen.a = static_cast<std::uint16_t>(ColorSlot()[kGuessSlot]); break;
    // Nothing to copy here: DrawAsymptotes reads its slot at each drawing, while the curves keep
    // their colour in their own pen.
    case kRepaintAsymptotes: break;
    // The base handles its own codes completely, so the Invalidate below is skipped for them.
    default: TPlotCWin::EvRepaint(code); return;
  }
  Invalidate();
}

// ------------------------------------------------------------ the game

bool TPlotGWin::NewGraph() {
  guess::Env env;
  env.rand = [] { return NextRandom(); };
  env.stop = [this] { return KeyPressed() == kKeyStop; };
  env.width = View().AreaWidth();
  env.height = View().AreaHeight();
  guess::Generator generator(game_, env);
  const int family = generator.ChooseFamily();
  // The old lines go before the new equation is made; the new ones are set once it is known.
  SetAsymptotes({}, {});
  const guess::Result made = generator.Make(family);
  ExmpRec& r = Example(0);
  if (!kind::IsGraph(r.kind)) InitRecord(0, kHiddenSlot);
  r.SetText(TextY, made.text);
  exmp::FamilyDelay(r) = 3;
  if (made.viewSet) {
    const guess::View& v = made.view;
    const long double square = generator.SquareHalfHeight(v.halfWidth);
    // The view is normally square in scale, but is stretched upwards when the curve needs more
    // height. With centre (0, 0), half width 5 and square half height 4, a needed 8 gives the
    // corners -5..5 by -8..8, while a needed 3 keeps the square view.
    if (v.minHalfHeight > square)
      View().SetCorners({v.centre.x - v.halfWidth, v.centre.x + v.halfWidth, v.centre.y - v.minHalfHeight,
                         v.centre.y + v.minHalfHeight});
    else
      View().SetCentre(v.centre, v.halfWidth);
  }
  SetAsymptotes(made.vertical, made.horizontal);
  // Dropping the index back to 0 takes the previous round's wrong guess out of the picture.
  Inventory().SetLastUsed(0);
  SetupView();
  CompileExample(0);
  answer_.clear();
  // The plain title replaces the last verdict, which ShowAnswer had put in as the document name.
  Document().SetFileName(platform::LoadString(kStrTitle));
  SetCaption(false);
  Layers().SetBaseValid(false);
  return true;
}

bool TPlotGWin::JudgeGuess(ExprNode* guessTree) {
  ExprNode* hidden = Example(0).tree[TreeY].get();
  // A side that has no tree can't be evaluated and counts as a wrong guess.
  if (hidden == nullptr || guessTree == nullptr) return false;
  const LdRect& view = View().Limits();
  // Makes a function of x from a tree: it sets the interpreter's x, evaluates, and reports whether
  // a value exists along with its real part.
  const auto at = [this](ExprNode* tree) {
    return [this, tree](long double x) {
      Interp().SetVariable(VarTable::SlotX, x);
      guess::Sample s;
      s.defined = Interp().Evaluate(tree);
      s.value = tree->value.re;
      return s;
    };
  };
  // Sampling overwrites x, so the variables are put back afterwards. The sample points spread over
  // the visible width: with a view from -5 to 5, a random 0.3 gives x = -2.
  Interp().SaveVariables();
  const bool right =
      guess::Judge([&view] { return view.xmin + (view.xmax - view.xmin) * RandomLd(0, 1); }, at(hidden), at(guessTree));
  Interp().RestoreVariables();
  return right;
}

void TPlotGWin::SetAsymptotes(std::vector<long double> vertical, std::vector<long double> horizontal) {
  vertical_ = std::move(vertical);
  horizontal_ = std::move(horizontal);
}

void TPlotGWin::ShowAnswer(const std::string& text) {
  answer_ = text;
  Document().SetFileName(text);
  SetCaption(false);
}

void TPlotGWin::TakeGuess(const std::string& text) {
  ExmpRec& g = Example(1);
  // The previous guess is dropped before compiling, so a text with an error leaves just the hidden
  // curve on show.
  for (auto& t : g.tree) t.reset();
  Inventory().SetLastUsed(0);
  const std::uint16_t code = Interp().Compile(text);
  if (code > 0 || !Interp().currentTree) {
    // A compile that reports no error but yields no tree is shown as error 1, string 401.
    ShowAnswer(platform::LoadString(kErrorStringBase + (code > 0 ? code : 1)));
    Layers().SetBaseValid(false);
    Invalidate();
    return;
  }
  // Taking the tree out of the interpreter keeps it alive here while JudgeGuess evaluates it.
  ExprPtr tree = std::move(Interp().currentTree);
  if (JudgeGuess(tree.get())) {
    ShowAnswer(platform::LoadString(kStrPerfect));
  } else {
    if (!kind::IsGraph(g.kind)) InitRecord(1, kGuessSlot);
    g.SetText(TextY, text);
    g.visible = 1;
    // Drawn over the view's whole width, as the hidden curve is.
    g.domainLow.x = View().Limits().xmin;
    g.domainHigh.x = View().Limits().xmax;
    // Raising the index brings record 1 into the drawing; a right guess leaves it at 0, since its
    // curve would lie on the hidden one.
    Inventory().SetLastUsed(1);
    CompileExample(1);
    ShowAnswer(platform::LoadString(kStrTryAgain));
  }
  Layers().SetBaseValid(false);
  Invalidate();
}

void TPlotGWin::CmNewGraph() {
  if (NewGraph()) Invalidate();
}

void TPlotGWin::CmGuess() {
  // The dialog starts with the last wrong guess while that is still drawn, otherwise with an empty
  // line.
  std::string buffer = Inventory().LastUsed() >= 1 ? Example(1).text[TextY] : std::string();
  TInpDlg dlg(this, platform::LoadString(kStrTitle), "y =", buffer, kGuessBuffer);
  if (dlg.Execute() != platform::Dialog::kIdOk) return;
  TakeGuess(buffer);
}

void TPlotGWin::CmAnswer() { MessageDialog(platform::LoadString(kStrAnswer), "y = " + Example(0).text[TextY], 0); }

void TPlotGWin::CmSelectFamilies() {
  TSwitchDlg dlg(*this);
  dlg.Execute();
  // Checked however the dialog was closed, because ChooseFamily needs a family to choose from.
  if (!game_.AnyFamily()) {
    game_.Set(3, true);
    MessageById(kMsgNeedOne);
  }
}

void TPlotGWin::CmSelectAll() {
  // The new choice counts from the next NewGraph; the curve on show stays.
  game_.flags.fill(true);
  game_.minDegree = guess::kMinDegree;
  game_.maxDegree = guess::kMaxDegree;
}

void TPlotGWin::CmRestart() {
  game_.flags.fill(false);
  game_.Set(3, true);
  game_.minDegree = game_.maxDegree = 2;
}

// ------------------------------------------------------------ drawing

void TPlotGWin::DrawAsymptotes(platform::Dc& dc, int vertical) {
  const platform::Pen old = dc.SelectPen(MakePenRGB(static_cast<std::int16_t>(ColorSlot()[kAsymptoteSlot]), 1, 1));
  const LdRect& v = View().Limits();
  // An asymptote within 0.001 of zero would lie on the axis, so it is left out when axes of an odd
  // kind are shown.
  const bool skipAxis = Axes().Shown() && Axes().Kind() % 2 == 1;
  for (const long double c : Asymptotes(vertical != 0)) {
    if (skipAxis && std::fabs(c) <= kAxisGap) continue;
    if (vertical != 0)
      DrawWorldLine(dc, {c, v.ymin + kAxisGap}, {c, v.ymax - kAxisGap}, true);
    else
      DrawWorldLine(dc, {v.xmin + kAxisGap, c}, {v.xmax - kAxisGap, c}, true);
  }
  dc.SelectPen(old);
}

std::uint16_t TPlotGWin::DrawAll(platform::Dc& dc) {
  PaintGridAndAxes(dc);
  DrawAsymptotes(dc, 1);
  DrawAsymptotes(dc, 0);
  // Record 0 comes first, so the wrong guess is drawn over the hidden curve.
  for (int i = 0; i <= Inventory().LastUsed(); ++i) DrawExample(dc, static_cast<std::int16_t>(i));
  return 0;
}

void TPlotGWin::PaintWindow(platform::Dc& dc, bool erase) {
  paintingNow_ = true;
  if (erase) PaintBackground(dc);
  dc.SetBkColor(DeviceColor(ColorSlot()[0]));
  if (DrawAll(dc) == 0) DrawOverlays(dc);
  paintingNow_ = false;
}

void TPlotGWin::PaintClient(platform::Dc& dc) {
  if (ClientSizeChanged() || BackingBitmap(kComposite) == nullptr) FollowClientSize();
  // If there is still no bitmap after following the client size, the picture goes straight to the
  // window and no layer is marked valid.
  if (BackingBitmap(kComposite) == nullptr) {
    PaintWindow(dc, true);
    return;
  }
  // The picture is drawn whole into the composite, which the text drags
  // restore the screen from; the base layer is not kept apart.
  platform::Dc picture(*BackingBitmap(kComposite));
  PaintWindow(picture, true);
  Layers().SetBaseValid(false);
  Layers().SetCompositeValid(true);
  dc.BitBlt(0, 0, TargetWidth(), TargetHeight(), picture, 0, 0);
  PaintBuffered(dc);
  UpdateMenuChecks(false);
}

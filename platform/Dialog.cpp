/*
 * Builds a QDialog from a named template and runs it modally through Execute or modeless through
 * Create, with controls addressed by their integer ids. Qt signals pass through the window's
 * owner_ pointer to OnButton or OnNotify, which call the dialog's handlers inside Guard, so that a
 * thrown error is reported and ends the dialog. The accessors look controls up in controls_, which
 * is filled while the window is built and emptied when it is torn down, so they need an open
 * window. The flags ended_, modal_ and inExec_ decide who takes the window down, and the quiet_
 * counter holds back notifications while code changes a control. The User and Press methods at the
 * end drive the same handlers without a real mouse or keyboard.
 */
#include "platform/Dialog.h"

#include "platform/Codepage.h"
#include "platform/DialogScript.h"
#include "platform/MessageBox.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>

namespace platform {

// ------------------------------------------------------------ the window

class DialogWindow : public QDialog {
 public:
  // The parent goes to QDialog, so Qt deletes this window along with its parent, even while the
  // dialog object lives on.
  DialogWindow(Dialog* owner, QWidget* parent) : QDialog(parent), owner_(owner) {}
  Dialog* owner_;  // null once the dialog let go of this window

 protected:
  // Enter is the dialog's, as in the classic dialogs: Qt's own handling
  // clicks only a default button that is shown, so a template's hidden
  // default button (a field's Enter) would never fire.
  void keyPressEvent(QKeyEvent* e) override {
    // The keypad's Enter carries KeypadModifier, so that flag is stripped before the test for "no
    // modifiers". Enter with Shift, Ctrl or Alt is not taken here and goes on to QDialog.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (enter && mods == Qt::NoModifier && owner_ != nullptr) {
      owner_->OnEnter();
      return;
    }
    // Shift is allowed so that a capital letter matches too, while Ctrl and Alt combinations are
    // left to Qt. Keys whose text is no letter or digit are refused by PressMnemonic and still
    // reach QDialog.
    const bool bare = (mods & ~Qt::ShiftModifier) == Qt::NoModifier;
    if (bare && e->text().size() == 1 && PressMnemonic(e->text().front())) return;
    QDialog::keyPressEvent(e);
  }
  // While a button has the focus, the bare letter a control's text
  // underlines ("&no") presses that control, as Alt and the letter do
  // anywhere and as the desktop's dialogs do. An edit, a list or a combo
  // takes its letters itself, so they never reach here from one of those.
  bool PressMnemonic(QChar letter);
  // Neither accept() nor reject() calls the base class, so Qt does not close the window on its
  // own. The request becomes a button id, and the window ends only if the handler leads to
  // EndDialog.
  void accept() override {
    if (owner_ != nullptr) owner_->OnButton(Dialog::kIdOk);
  }
  void reject() override {  // Esc
    if (owner_ != nullptr) owner_->OnButton(Dialog::kIdCancel);
  }
  void closeEvent(QCloseEvent* e) override {  // the close box
    // Ignoring the event keeps the window open until the dialog has decided. QDialog's own
    // closeEvent is not called, since it would go through reject() itself.
    e->ignore();
    if (owner_ != nullptr) owner_->OnCloseRequest();
  }
};

namespace {

// Templates measure in dialog units: a quarter of the average character width across and an eighth
// of the font height down.
constexpr int kDialogUnitsPerCharX = 4;
constexpr int kDialogUnitsPerCharY = 8;
constexpr int kLetters = 26;
// Names of the dynamic properties that MakeRadio puts on a radio button: its group number, and
// whether it checks itself when clicked.
constexpr const char* kGroupProperty = "kvRadioGroup";
constexpr const char* kAutoProperty = "kvAuto";

// The classic dialog faces are the system's sans-serif font here.
QFont DialogFont(const DialogTemplate& t) {
  // Starts from the application font and replaces only what the template asks for. A point size of
  // 0 keeps the application's size. The result also sets the scale of the whole layout, because
  // Build takes its base units from it.
  QFont font = QApplication::font();
  const QString face = t.fontFace.trimmed();
  const bool classicFace = face.isEmpty() || face.startsWith(u"MS Sans", Qt::CaseInsensitive) ||
                           face.startsWith(u"MS Shell", Qt::CaseInsensitive) ||
                           face.compare(u"System", Qt::CaseInsensitive) == 0;
  if (!classicFace) font.setFamily(face);
  if (t.fontPointSize > 0) font.setPointSize(t.fontPointSize);
  return font;
}

// Base units: the average width of the letters and the font's height.
double AverageCharWidth(const QFontMetrics& fm) {
  // The string holds 52 letters, so dividing by 26, rounding and halving gives the average to the
  // nearest half pixel: 350 pixels give 13.46, then 13, then 6.5. The floor of 1.0 keeps controls
  // from shrinking to nothing with a font that reports no widths.
  const int w = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return std::max(1.0, std::round(static_cast<double>(w) / kLetters) / 2.0);
}

int ToPixels(int units, double base, int unitsPerBase) {
  // The product is formed before the division and rounded once, to the nearest pixel: 50 units at
  // a base of 6.5 are 50 * 6.5 / 4 = 81.25, so 81 pixels.
  return static_cast<int>(std::lround(units * base / unitsPerBase));
}

// Static texts show '&' as a mnemonic marker: "&&" is one '&', a lone one
// disappears.
QString StaticText(const QString& text) {
  QString out;
  // "Save && e&xit" becomes "Save & exit". A '&' at the very end has no partner and is dropped.
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      // The extra step skips the second '&' of a pair, which would otherwise be read as a new
      // marker.
      if (i + 1 < text.size() && text[i + 1] == u'&') out += u'&', ++i;
      continue;
    }
    out += text[i];
  }
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return out;
}

QString ToNewlines(const QString& text) {
  // With a break stored as a single character, a text limit counts it as one.
  QString s = text;
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

std::string ToCrLf(const QString& text) {
  QString s = text;
  // Expects bare "\n" breaks, as Qt's text widgets return them. A "\r\n" already in the text would
  // come out as "\r\r\n".
  s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return ToCp1252(s);
}

// A field filled by the program shows the start of its text: a number wider
// than its field keeps its sign and leading digits in view.
void ShowFromStart(QLineEdit* line, const QString& text) {
  line->setText(text);
  line->setCursorPosition(0);
}

bool IsPushButton(ControlKind k) { return k == ControlKind::PushButton || k == ControlKind::DefPushButton; }

// The letter a "&" marks in a control's text ("&&" is a plain '&'), or none.
std::optional<QChar> MnemonicOf(const QString& text) {
  // Stops one short of the end, so a trailing '&' marks nothing and an empty text gives none. In
  // "A&&B &C" the pair is stepped over and the result is 'C'.
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') return text[i + 1];
    ++i;
  }
  return std::nullopt;
}

// An auto radio button checked by the user clears the others of its group
// (the radios between two WS_GROUP marks).
void CheckInGroup(QRadioButton* radio) {
  // Looks only at radio buttons with the same parent and the same group number. setChecked does
  // not emit clicked, so clearing the others sends no notifications for them.
  const QVariant group = radio->property(kGroupProperty);
  if (QWidget* parent = radio->parentWidget()) {
    for (QRadioButton* other : parent->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
      if (other != radio && other->property(kGroupProperty) == group) other->setChecked(false);
  }
  radio->setChecked(true);
}

}  // namespace

// What the dialog remembers about a control, stored in controls_ under its id.
struct Dialog::Bound {
  ControlKind kind;
  std::uint32_t style;
  // Owned by the window as its Qt child and never deleted through this pointer.
  QWidget* widget;
  // Characters as Qt counts them, a line break being one. SetTextLimit never stores a negative
  // value, so -1 means that no limit was set.
  int limit = -1;     // edits: characters, -1 none
  // Kept because the widget itself holds only the shortened maximum, from which a new page size
  // could not be worked out.
  int scrollMax = 0;  // scroll bars: the range's end as set, before the page
  int scrollPage = 0;
};

bool DialogWindow::PressMnemonic(QChar letter) {
  // Returning false hands the key back to keyPressEvent, which passes it on to QDialog.
  if (owner_ == nullptr || owner_->ended_ || !letter.isLetterOrNumber()) return false;
  // The bare letter counts only while a button of some kind has the focus. With no focused widget
  // the cast gives null and the letter is not used.
  if (qobject_cast<QAbstractButton*>(focusWidget()) == nullptr) return false;
  for (QAbstractButton* button : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
    const std::optional<QChar> m = MnemonicOf(button->text());
    if (!m || m->toCaseFolded() != letter.toCaseFolded()) continue;
    // An unusable match is passed over rather than ending the search, so a later button with the
    // same letter can still take the key.
    if (button->isHidden() || !button->isEnabled()) continue;
    button->setFocus(Qt::ShortcutFocusReason);
    // click() emits the same signal as the mouse, so the press takes the usual path through the
    // button's handler. That handler may end the dialog, so nothing of it is touched afterwards.
    button->click();
    return true;
  }
  return false;
}

// ------------------------------------------------------------------ life

Dialog::Dialog(QWidget* parent, std::string templateName) : parent_(parent), templateName_(std::move(templateName)) {}

Dialog::~Dialog() {
  // Lets go of a window that is still open. Destroy() is not run here; TearDown is the one that
  // calls it.
  if (window_) {
    DialogWindow* w = window_;
    // The window outlives this object until the event loop deletes it, and its handlers test
    // owner_ before calling back. Without this line a late signal would reach a destroyed dialog.
    w->owner_ = nullptr;
    w->hide();
    w->deleteLater();  // we may be inside one of its signals
  }
}

// Also turns false when Qt has deleted the window together with its parent.
bool Dialog::IsCreated() const { return !window_.isNull(); }
QDialog* Dialog::Widget() const { return window_.data(); }

int Dialog::Execute() {
  if (window_) {
    Fail("the dialog is already open");
    return kIdFailed;
  }
  // The state of the last run is reset before building, so the same object can be executed again.
  // Cancel is the result unless something sets another.
  modal_ = true;
  ended_ = false;
  result_ = kIdCancel;
  lastError_.clear();
  // Without a template there is no window to run or tear down, and Build has already reported the
  // error.
  if (!Build()) return kIdFailed;
  // SetupWindow may throw, in which case Guard has recorded kIdFailed as the result, or it may
  // call EndDialog itself. Either way the dialog is not run and its result is returned after the
  // teardown below.
  if (Guard([this] { SetupWindow(); }) && !ended_) {
    // An active script comes before the test mode check, so scripted dialogs are answered and only
    // the unexpected ones are reported.
    if (DialogScript* script = DialogScript::Active()) {
      script->RunModal(*this);
    } else if (IsTestMode()) {
      // Nobody can answer: report it and end as the close box would.
      lastError_ = "unexpected dialog " + templateName_ + " (no dialog script to answer it)";
      ReportLayerError(parent_, lastError_);
      EndDialog(kIdCancel);
    } else {
      // Tells EndDialog and DestroyWindow that there is an event loop to leave through done().
      // Under a script or during setup there is none, and setting ended_ is enough.
      inExec_ = true;
      window_->exec();
      inExec_ = false;
    }
  }
  if (!ended_) {  // the window went without an ending button (its parent died)
    ended_ = true;
    result_ = kIdCancel;
  }
  TearDown();
  return result_;
}

bool Dialog::Create() {
  // An open dialog is not built a second time: CreateHidden returns true for it, and the call just
  // shows it again.
  if (!CreateHidden()) return false;
  window_->show();
  return true;
}

bool Dialog::CreateHidden() {
  // SetupWindow does not run again for an existing window, so its contents stay as they are.
  if (window_) return true;
  modal_ = false;
  ended_ = false;
  result_ = kIdCancel;
  lastError_.clear();
  if (!Build()) return false;
  // If SetupWindow failed or ended the dialog, EndDialog has already taken the modeless window
  // down. The TearDown here then finds no window and returns.
  if (!Guard([this] { SetupWindow(); }) || ended_) {
    TearDown();
    return false;
  }
  return true;
}

void Dialog::EndDialog(int result) {
  // The first ending wins: once ended_ is set, later calls cannot change the result.
  if (!window_ || ended_) return;
  ended_ = true;
  result_ = result;
  if (modal_) {
    if (inExec_) window_->done(result);  // Execute tears the window down when exec returns
  } else {
    // A modeless dialog loses its window and controls at once, so a handler must not use them
    // after calling EndDialog; Find throws from then on. A modal one keeps them until Execute
    // tears it down.
    TearDown();
  }
}

void Dialog::DestroyWindow() {
  if (!window_) return;
  // Unlike EndDialog this sets no result, so a dialog that had not ended keeps the Cancel it
  // started with.
  if (!ended_) {
    ended_ = true;
    if (modal_ && inExec_) window_->done(result_);
  }
  // While exec() runs, the teardown is left to Execute, which still needs the window when the loop
  // returns. In the other cases it happens now, and a later TearDown does nothing.
  if (!modal_ || !inExec_) TearDown();
}

void Dialog::TearDown() {
  // Makes a repeated call harmless, which several paths rely on: both Execute and CreateHidden may
  // call it after the window has gone.
  if (!window_) return;
  try {
    // Runs while the window and its controls still exist, so the dialog can read them one last
    // time. An exception is reported, but the teardown goes on.
    Destroy();
  } catch (const std::exception& e) {
    lastError_ = "dialog " + templateName_ + ": " + e.what();
    ReportLayerError(parent_, lastError_);
  }
  DialogWindow* w = window_;
  if (w == nullptr) return;  // Destroy() deleted it
  // A modeless dialog reopens where it was last, because Build moves the new window to this
  // position. A modal one does not record its place.
  if (!modal_) pendingPosition_ = w->pos();
  // window_, controls_ and owner_ are cleared before hide(), which can itself set off events. None
  // of them then finds its way back into a dialog that is half taken down.
  window_ = nullptr;
  controls_.clear();
  w->owner_ = nullptr;
  w->hide();
  w->deleteLater();  // never delete a widget from inside its own signal
}

void Dialog::Show() {
  if (window_) window_->show();
}
void Dialog::Hide() {
  if (window_) window_->hide();
}
void Dialog::BringToFront() {
  if (!window_) return;
  // Shown first, because activating a hidden window has no effect.
  window_->show();
  window_->raise();
  window_->activateWindow();
}
bool Dialog::IsVisible() const { return window_ && window_->isVisible(); }

QPoint Dialog::Position() const {
  // Without a window this is the position waiting for the next Build, or the origin if none was
  // set.
  if (window_) return window_->pos();
  return pendingPosition_.value_or(QPoint());
}

// Before the window exists the position is only stored, and Build applies it. If none was ever
// set, Qt chooses the place.
void Dialog::SetPosition(int x, int y) {
  if (window_)
    window_->move(x, y);
  else
    pendingPosition_ = QPoint(x, y);
}

// ------------------------------------------------------------- building

bool Dialog::Build() {
  const DialogTemplate* t = Resources::Global().FindTemplate(templateName_);
  if (t == nullptr) {
    Fail(ResourceError("dialog", templateName_, "resource missing").what());
    return false;
  }
  auto* w = new DialogWindow(this, parent_);
  // Set before the controls are made, since BuildControl takes its parent window from here.
  window_ = w;
  w->setWindowTitle(t->caption);
  const QFont font = DialogFont(*t);
  // Child controls inherit this font. It is also the one measured below, so the converted sizes
  // fit the text drawn in them.
  w->setFont(font);
  const QFontMetrics fm(font);
  const double baseX = AverageCharWidth(fm);
  const double baseY = fm.height();
  w->setFixedSize(ToPixels(t->width, baseX, kDialogUnitsPerCharX), ToPixels(t->height, baseY, kDialogUnitsPerCharY));
  // Controls before the first group mark share group 0, and a marked control of whatever kind
  // starts the next one. Marks on the first and third of four radio buttons give groups 1, 1, 2,
  // 2.
  int group = 0;
  // Signals that controls emit while being set up are not the user's doing and must not reach
  // Notify.
  ++quiet_;
  for (const DialogControl& c : t->controls) {
    if (c.Has(StyleGroup)) ++group;
    BuildControl(c, group, baseX, baseY);
  }
  --quiet_;
  // A group box may come later in the template than the controls it surrounds. Left on top, it
  // would cover them and take their mouse clicks.
  for (QGroupBox* box : w->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) box->lower();
  if (pendingPosition_) w->move(*pendingPosition_);
  return true;
}

namespace {

// Reports a control's event to the dialog that owns the window.
using NotifyFn = std::function<void(ControlEvent)>;

QWidget* MakeLabel(const DialogControl& c, QWidget* w) {
  auto* label = new QLabel(StaticText(c.text), w);
  // Plain text keeps Qt from treating something like "<b>" in a text as markup.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  const Qt::Alignment h = c.kind == ControlKind::LeftText     ? Qt::AlignLeft
                          : c.kind == ControlKind::CenterText ? Qt::AlignHCenter
                                                              : Qt::AlignRight;
  label->setAlignment(h | Qt::AlignTop);
  return label;
}

QWidget* MakeEdit(const DialogControl& c, QWidget* w, const NotifyFn& notify) {
  if (c.Has(StyleMultiline)) {
    auto* edit = new QPlainTextEdit(w);
    edit->setReadOnly(c.Has(StyleReadOnly));
    // textChanged also fires when code sets the text, so this kind of edit depends on quiet_ to
    // tell the user's typing apart. The single-line edit below uses textEdited, which fires for
    // the user only.
    QObject::connect(edit, &QPlainTextEdit::textChanged, w, [notify] { notify(ControlEvent::TextChanged); });
    return edit;
  }
  auto* edit = new QLineEdit(w);
  edit->setReadOnly(c.Has(StyleReadOnly));
  if (c.Has(StylePassword)) edit->setEchoMode(QLineEdit::Password);
  QObject::connect(edit, &QLineEdit::textEdited, w, [notify] { notify(ControlEvent::TextChanged); });
  return edit;
}

QWidget* MakeButton(const DialogControl& c, QWidget* w, const std::function<void()>& press) {
  auto* button = new QPushButton(c.text, w);
  // This gives the button its default look; which button Enter presses is worked out in OnEnter.
  button->setDefault(c.kind == ControlKind::DefPushButton);
  QObject::connect(button, &QPushButton::clicked, w, [press] { press(); });
  return button;
}

QWidget* MakeCheckBox(const DialogControl& c, QWidget* w, const NotifyFn& notify) {
  auto* box = new QCheckBox(c.text, w);
  const bool autoCheck = c.Has(StyleAuto);
  QObject::connect(box, &QCheckBox::clicked, w, [box, autoCheck, notify] {
    // Qt has already toggled the box when clicked arrives. Toggling it back lets the handler see
    // the old state and set the new one with SetCheck.
    if (!autoCheck) box->setChecked(!box->isChecked());  // the program decides
    notify(ControlEvent::Clicked);
  });
  return box;
}

// `live` says whether the dialog still owns the window.
QWidget* MakeRadio(const DialogControl& c, QWidget* w, int group, const std::function<bool()>& live,
                   const NotifyFn& notify) {
  auto* radio = new QRadioButton(c.text, w);
  // Qt's own exclusion would treat the radio buttons of one parent as a single group, so checking
  // one would clear those of other groups.
  radio->setAutoExclusive(false);  // groups follow WS_GROUP, handled here
  radio->setProperty(kGroupProperty, group);
  radio->setProperty(kAutoProperty, c.Has(StyleAuto));
  QObject::connect(radio, &QRadioButton::clicked, w, [radio, live, notify] {
    // The window may have been let go and be waiting for deletion; its buttons are then left
    // alone.
    if (!live()) return;
    // Without auto-exclusion, a click on a checked radio button unchecks it. CheckInGroup sets it
    // again, so the group does not end up empty.
    if (radio->property(kAutoProperty).toBool())
      CheckInGroup(radio);
    else
      radio->setChecked(!radio->isChecked());  // the program decides
    notify(ControlEvent::Clicked);
  });
  return radio;
}

QWidget* MakeList(const DialogControl& c, QWidget* w, const NotifyFn& notify) {
  auto* list = new QListWidget(w);
  list->setSelectionMode(c.Has(StyleExtendedSel) ? QAbstractItemView::ExtendedSelection
                                                 : QAbstractItemView::SingleSelection);
  // A sorted list chooses the row of a new item itself, which is why ListAdd asks for the row
  // afterwards.
  list->setSortingEnabled(c.Has(StyleSort));
  QObject::connect(list, &QListWidget::itemSelectionChanged, w, [notify] { notify(ControlEvent::SelectionChanged); });
  QObject::connect(list, &QListWidget::itemDoubleClicked, w, [notify] { notify(ControlEvent::DoubleClicked); });
  return list;
}

QWidget* MakeCombo(const DialogControl& c, QWidget* w, const NotifyFn& notify) {
  auto* combo = new QComboBox(w);
  combo->setEditable(!c.Has(StyleDropDownList));
  // Keeps Qt from adding typed text to the list when Enter is pressed in an editable combo.
  combo->setInsertPolicy(QComboBox::NoInsert);
  // activated comes from the user's choice and not from setCurrentIndex. It also fires when the
  // same row is picked again.
  QObject::connect(combo, &QComboBox::activated, w, [notify] { notify(ControlEvent::SelectionChanged); });
  if (combo->lineEdit() != nullptr)
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, w, [notify] { notify(ControlEvent::TextChanged); });
  return combo;
}

QWidget* MakeScrollBar(const DialogControl& c, QWidget* w, const NotifyFn& notify) {
  auto* bar = new QScrollBar(c.Has(StyleScrollVertical) ? Qt::Vertical : Qt::Horizontal, w);
  // valueChanged fires for code and user alike, so the scroll methods below set the bar under
  // Quiet.
  QObject::connect(bar, &QScrollBar::valueChanged, w, [notify] { notify(ControlEvent::Scrolled); });
  return bar;
}

}  // namespace

void Dialog::BuildControl(const DialogControl& c, int group, double baseX, double baseY) {
  DialogWindow* w = window_;
  const int id = c.id;
  // Captures the window and not the dialog. The window is still there when its signals fire, while
  // the dialog may be gone, which owner_ then shows.
  const NotifyFn notify = [w, id](ControlEvent e) {
    if (w->owner_ != nullptr) w->owner_->OnNotify(id, e);
  };
  QWidget* widget = nullptr;
  switch (c.kind) {
    case ControlKind::LeftText:
    case ControlKind::CenterText:
    case ControlKind::RightText: widget = MakeLabel(c, w); break;
    case ControlKind::GroupBox: widget = new QGroupBox(c.text, w); break;
    case ControlKind::Edit: widget = MakeEdit(c, w, notify); break;
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
      widget = MakeButton(c, w, [w, id] {
        if (w->owner_ != nullptr) w->owner_->OnButton(id);
      });
      break;
    case ControlKind::CheckBox: widget = MakeCheckBox(c, w, notify); break;
    case ControlKind::RadioButton:
      widget = MakeRadio(c, w, group, [w] { return w->owner_ != nullptr; }, notify);
      break;
    case ControlKind::ListBox: widget = MakeList(c, w, notify); break;
    case ControlKind::ComboBox: widget = MakeCombo(c, w, notify); break;
    case ControlKind::ScrollBar: widget = MakeScrollBar(c, w, notify); break;
  }
  int x = ToPixels(c.x, baseX, kDialogUnitsPerCharX);
  int y = ToPixels(c.y, baseY, kDialogUnitsPerCharY);
  int width = ToPixels(c.w, baseX, kDialogUnitsPerCharX);
  int height = ToPixels(c.h, baseY, kDialogUnitsPerCharY);
  // A combo's height in a template includes its dropped list.
  if (c.kind == ControlKind::ComboBox) height = std::min(height, widget->sizeHint().height());
  widget->setGeometry(x, y, width, height);
  // An explicitly hidden control reports isHidden() even before the window is shown, which
  // IsControlVisible and Reachable depend on.
  if (c.Has(StyleHidden)) widget->hide();
  if (c.Has(StyleDisabled)) widget->setEnabled(false);
  // An id of -1 means that the control cannot be addressed. When an id occurs twice, the accessors
  // see the first control; the second is still displayed.
  if (id != -1 && controls_.count(id) == 0) controls_.emplace(id, Bound{c.kind, c.style, widget});
}

// ------------------------------------------------------------ dispatch

bool Dialog::Guard(const std::function<void()>& action) {
  // Qt calls the handlers from its event loop, through which an exception must not travel. It is
  // caught here and turned into a reported failure.
  try {
    action();
    return true;
  } catch (const std::exception& e) {
    Fail(e.what());
  }
  return false;
}

void Dialog::Fail(const std::string& message) {
  lastError_ = "dialog " + templateName_ + ": " + message;
  ReportLayerError(parent_, lastError_);
  // A failure ends a dialog that is open, with kIdFailed as its result. With no window, as when
  // the template is missing, it is only recorded and reported.
  if (window_ && !ended_) EndDialog(kIdFailed);
}

void Dialog::OnButton(int id) {
  // A modal window lives on for a moment after its ending, and clicks arriving then are dropped.
  if (!window_ || ended_) return;
  Guard([this, id] {
    // Clicks, Enter, Esc, the close box and Press() meet here, so OK and Cancel behave alike
    // however they were triggered.
    if (id == kIdOk)
      CmOk();
    else if (id == kIdCancel)
      CmCancel();
    else
      Command(id);
  });
}

void Dialog::OnEnter() {
  if (!window_ || ended_) return;
  // A push button with the focus is the one Enter presses; otherwise the
  // template's default button, shown or not; without one, OK.
  int id = kIdOk;
  const QWidget* focus = window_->focusWidget();
  const Bound* chosen = nullptr;
  for (const auto& [controlId, b] : controls_) {
    if (!IsPushButton(b.kind)) continue;
    // A focused push button wins at once, even over a default button found earlier in the loop.
    if (b.widget == focus && b.widget->isVisible()) {
      chosen = &b;
      id = controlId;
      break;
    }
    // Of several default buttons, the first one met is kept. The loop goes on, since the focused
    // button may still follow.
    if (b.kind == ControlKind::DefPushButton && chosen == nullptr) {
      chosen = &b;
      id = controlId;
    }
  }
  // Enter on a disabled button does nothing and does not fall back to OK.
  if (chosen != nullptr && !chosen->widget->isEnabled()) return;
  OnButton(id);
}

void Dialog::OnNotify(int id, ControlEvent event) {
  // Drops what code caused, what comes after the ending, and what comes from controls without an
  // id.
  if (quiet_ > 0 || !window_ || ended_ || id == -1) return;
  Guard([this, id, event] { Notify(id, event); });
}

void Dialog::OnCloseRequest() { OnButton(kIdCancel); }

void Dialog::CmOk() {
  // Only OK asks CanClose(), so a dialog with invalid input stays open, while Cancel gets out
  // without being checked.
  if (CanClose()) EndDialog(kIdOk);
}

void Dialog::CmCancel() { EndDialog(kIdCancel); }

// -------------------------------------------------------- control access

const Dialog::Bound& Dialog::Find(int id) const {
  // Throws instead of returning null, so callers use the result unchecked. In a handler, Guard
  // turns the throw into a report and a kIdFailed ending.
  if (!window_)
    throw ResourceError("dialog", templateName_,
                        "control " + std::to_string(id) + " used while the dialog is not open");
  const auto it = controls_.find(id);
  if (it == controls_.end()) throw ResourceError("dialog", templateName_, "no control " + std::to_string(id));
  return it->second;
}

QWidget* Dialog::WidgetOf(int id) const { return Find(id).widget; }

template <typename T>
T* Dialog::As(int id, const char* kindName) const {
  // The control exists at this point; null means that it is of another kind than the caller
  // expects, which is reported by name.
  T* w = qobject_cast<T*>(WidgetOf(id));
  if (w == nullptr)
    throw ResourceError("dialog", templateName_, "control " + std::to_string(id) + " is not a " + kindName);
  return w;
}

namespace {
// Code sets controls quietly: Notify reports only the user's changes.
class Quiet {
 public:
  // A counter and not a flag, so an inner scope that ends does not switch notifications back on
  // for the outer one. The destructor also restores it when a lookup throws.
  explicit Quiet(int& depth) : depth_(depth) { ++depth_; }
  ~Quiet() { --depth_; }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;

 private:
  int& depth_;
};
}  // namespace

void Dialog::SetCaption(const std::string& text) {
  // Without a window the text is dropped, and Build starts from the template's caption.
  if (window_) window_->setWindowTitle(FromCp1252(text));
}

std::string Dialog::Caption() const { return window_ ? ToCp1252(window_->windowTitle()) : std::string(); }

bool Dialog::HasControl(int id) const { return window_ && controls_.count(id) != 0; }

void Dialog::EnableControl(int id, bool enabled) { WidgetOf(id)->setEnabled(enabled); }
bool Dialog::IsControlEnabled(int id) const { return WidgetOf(id)->isEnabled(); }
void Dialog::ShowControl(int id, bool visible) { WidgetOf(id)->setVisible(visible); }
// isHidden() tells whether the control itself was hidden. isVisible() would be false for every
// control until the window is shown, for instance during SetupWindow.
bool Dialog::IsControlVisible(int id) const { return !WidgetOf(id)->isHidden(); }
void Dialog::SetFocus(int id) { WidgetOf(id)->setFocus(); }

void Dialog::SetText(int id, const std::string& text) {
  Quiet quiet(quiet_);
  const Bound& b = Find(id);
  const QString s = FromCp1252(text);
  // Labels get their '&' markers removed here, whereas buttons keep theirs because Qt draws the
  // mnemonic itself.
  if (auto* label = qobject_cast<QLabel*>(b.widget))
    label->setText(StaticText(s));
  else if (auto* line = qobject_cast<QLineEdit*>(b.widget))
    ShowFromStart(line, s);
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(b.widget))
    plain->setPlainText(b.limit >= 0 ? ToNewlines(s).left(b.limit) : ToNewlines(s));
  else if (auto* button = qobject_cast<QAbstractButton*>(b.widget))
    button->setText(s);
  else if (auto* box = qobject_cast<QGroupBox*>(b.widget))
    box->setTitle(s);
  else if (auto* combo = qobject_cast<QComboBox*>(b.widget)) {
    // An editable combo takes the text as typed. A fixed list selects the row with that text, or
    // nothing when findText returns -1.
    if (combo->isEditable())
      ShowFromStart(combo->lineEdit(), s);
    else
      combo->setCurrentIndex(combo->findText(s));
  } else {
    throw ResourceError("dialog", templateName_, "control " + std::to_string(id) + " has no text");
  }
}

std::string Dialog::GetText(int id) const {
  const Bound& b = Find(id);
  auto cut = [&b](std::string s) {
    // Applied after the conversion, so the limit counts the bytes of the returned string.
    if (b.limit >= 0 && s.size() > static_cast<std::size_t>(b.limit)) s.resize(static_cast<std::size_t>(b.limit));
    return s;
  };
  // The text comes back as displayed, without the markers that StaticText removed.
  if (auto* label = qobject_cast<QLabel*>(b.widget)) return ToCrLf(label->text());
  if (auto* line = qobject_cast<QLineEdit*>(b.widget)) return cut(ToCp1252(line->text()));
  // The limit applies before line breaks grow to two characters: "ab\ncde" with a limit of 5 is
  // cut to "ab\ncd" and returned as 6 bytes. A length of -1 makes left() return the whole text.
  if (auto* plain = qobject_cast<QPlainTextEdit*>(b.widget))
    return ToCrLf(plain->toPlainText().left(b.limit >= 0 ? b.limit : -1));
  if (auto* button = qobject_cast<QAbstractButton*>(b.widget)) return ToCp1252(button->text());
  if (auto* box = qobject_cast<QGroupBox*>(b.widget)) return ToCp1252(box->title());
  if (auto* combo = qobject_cast<QComboBox*>(b.widget)) return cut(ToCp1252(combo->currentText()));
  throw ResourceError("dialog", templateName_, "control " + std::to_string(id) + " has no text");
}

void Dialog::SetTextLimit(int id, int maxChars) {
  Quiet quiet(quiet_);
  Bound& b = const_cast<Bound&>(Find(id));
  // A negative limit becomes 0, which allows no text at all; -1 is kept for "no limit".
  b.limit = std::max(0, maxChars);
  if (auto* line = qobject_cast<QLineEdit*>(b.widget))
    line->setMaxLength(b.limit);
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(b.widget)) {
    // QPlainTextEdit has no maximum length of its own, so the text is cut here, in SetText and in
    // GetText. Text that already fits is not set again, which would reset the cursor.
    if (plain->toPlainText().size() > b.limit) plain->setPlainText(plain->toPlainText().left(b.limit));
  } else if (auto* combo = qobject_cast<QComboBox*>(b.widget); combo != nullptr && combo->lineEdit() != nullptr) {
    combo->lineEdit()->setMaxLength(b.limit);
  } else {
    throw ResourceError("dialog", templateName_, "control " + std::to_string(id) + " is not an edit");
  }
}

void Dialog::SelectText(int id, int start, int end) {
  const Bound& b = Find(id);
  if (auto* line = qobject_cast<QLineEdit*>(b.widget)) {
    const int length = static_cast<int>(line->text().size());
    // Out-of-range positions are pulled into the text, and an end before the start gives an empty
    // selection. In "12345", 1 to 3 selects "23", and 0 to -1 selects everything.
    const int from = std::clamp(start, 0, length);
    const int to = end < 0 ? length : std::clamp(end, from, length);
    line->setSelection(from, to - from);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(b.widget)) {
    QTextCursor cursor = plain->textCursor();
    const int length = static_cast<int>(plain->toPlainText().size());
    const int from = std::clamp(start, 0, length);
    // The first move places the anchor, the second drags the selection from it.
    cursor.setPosition(from);
    cursor.setPosition(end < 0 ? length : std::clamp(end, from, length), QTextCursor::KeepAnchor);
    plain->setTextCursor(cursor);
  } else {
    throw ResourceError("dialog", templateName_, "control " + std::to_string(id) + " is not an edit");
  }
}

void Dialog::SetCheck(int id, int state) {
  Quiet quiet(quiet_);
  auto* button = As<QAbstractButton>(id, "check box or radio button");
  // A push button passes the cast as well, but has no checked state.
  if (!button->isCheckable())
    throw ResourceError("dialog", templateName_, "control " + std::to_string(id) + " cannot be checked");
  // Any state other than 1 clears the button. Other radio buttons of the group are left alone;
  // CheckRadio is the call that clears them.
  button->setChecked(state == 1);
}

int Dialog::GetCheck(int id) const {
  auto* button = As<QAbstractButton>(id, "check box or radio button");
  return button->isCheckable() && button->isChecked() ? 1 : 0;
}

void Dialog::CheckRadio(int id) {
  Quiet quiet(quiet_);
  CheckInGroup(As<QRadioButton>(id, "radio button"));
}

// ------------------------------------------------------------ list boxes

int Dialog::ListAdd(int id, const std::string& text, std::int64_t data) {
  Quiet quiet(quiet_);
  auto* list = As<QListWidget>(id, "list box");
  auto* item = new QListWidgetItem(FromCp1252(text));
  item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
  list->addItem(item);
  // In a sorted list the new item need not be last, so its actual row is looked up.
  return list->row(item);
}

void Dialog::ListDelete(int id, int row) {
  Quiet quiet(quiet_);
  auto* list = As<QListWidget>(id, "list box");
  // takeItem hands the item over to the caller, hence the delete. Rows outside the list are
  // ignored.
  if (row >= 0 && row < list->count()) delete list->takeItem(row);
}

void Dialog::ListClear(int id) {
  Quiet quiet(quiet_);
  As<QListWidget>(id, "list box")->clear();
}

int Dialog::ListCount(int id) const { return As<QListWidget>(id, "list box")->count(); }

std::string Dialog::ListText(int id, int row) const {
  const QListWidgetItem* item = As<QListWidget>(id, "list box")->item(row);
  return item != nullptr ? ToCp1252(item->text()) : std::string();
}

void Dialog::ListSetData(int id, int row, std::int64_t data) {
  if (QListWidgetItem* item = As<QListWidget>(id, "list box")->item(row))
    item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
}

std::int64_t Dialog::ListData(int id, int row) const {
  const QListWidgetItem* item = As<QListWidget>(id, "list box")->item(row);
  // A row that does not exist gives 0, the same as an item whose data is 0.
  return item != nullptr ? item->data(Qt::UserRole).toLongLong() : 0;
}

std::vector<int> Dialog::ListSelIndices(int id) const {
  auto* list = As<QListWidget>(id, "list box");
  std::vector<int> rows;
  // Goes by row, so the result is in ascending order whatever order the rows were selected in.
  for (int r = 0; r < list->count(); ++r)
    if (list->item(r)->isSelected()) rows.push_back(r);
  return rows;
}

int Dialog::ListSelIndex(int id) const {
  const std::vector<int> rows = ListSelIndices(id);
  // Reports the first selected row, not the row with the focus, and -1 when nothing is selected.
  return rows.empty() ? -1 : rows.front();
}

void Dialog::ListSetSelIndex(int id, int row) {
  Quiet quiet(quiet_);
  auto* list = As<QListWidget>(id, "list box");
  // Comes before the range check, so a row such as -1 serves to clear the selection.
  list->clearSelection();
  if (row >= 0 && row < list->count()) {
    list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    list->scrollToItem(list->item(row));
  }
}

void Dialog::ListSetSel(int id, int row, bool selected) {
  Quiet quiet(quiet_);
  if (QListWidgetItem* item = As<QListWidget>(id, "list box")->item(row)) item->setSelected(selected);
}

void Dialog::ListSetTopIndex(int id, int row) {
  auto* list = As<QListWidget>(id, "list box");
  if (QListWidgetItem* item = list->item(row)) list->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void Dialog::ListSetHorizontalExtent(int id, int pixels) {
  // Only the sign of the extent matters: it decides whether a horizontal bar may appear, and Qt
  // works out the width itself.
  As<QListWidget>(id, "list box")
      ->setHorizontalScrollBarPolicy(pixels > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// ----------------------------------------------------------- combo boxes

int Dialog::ComboAdd(int id, const std::string& text, std::int64_t data) {
  Quiet quiet(quiet_);
  auto* combo = As<QComboBox>(id, "combo box");
  const QString s = FromCp1252(text);
  int row = combo->count();
  // The insertion place is found here, ignoring case, and equal texts go after those present.
  // Adding "banana" to "apple" and "Pear" passes "apple", stops at "Pear" and returns row 1.
  if (Find(id).style & StyleSort) {
    row = 0;
    while (row < combo->count() && QString::compare(combo->itemText(row), s, Qt::CaseInsensitive) <= 0) ++row;
  }
  combo->insertItem(row, s, QVariant::fromValue<qlonglong>(data));
  return row;
}

void Dialog::ComboClear(int id) {
  Quiet quiet(quiet_);
  As<QComboBox>(id, "combo box")->clear();
}

int Dialog::ComboCount(int id) const { return As<QComboBox>(id, "combo box")->count(); }

std::string Dialog::ComboText(int id, int row) const {
  auto* combo = As<QComboBox>(id, "combo box");
  return row >= 0 && row < combo->count() ? ToCp1252(combo->itemText(row)) : std::string();
}

std::int64_t Dialog::ComboData(int id, int row) const {
  auto* combo = As<QComboBox>(id, "combo box");
  return row >= 0 && row < combo->count() ? combo->itemData(row).toLongLong() : 0;
}

int Dialog::ComboSelIndex(int id) const { return As<QComboBox>(id, "combo box")->currentIndex(); }

void Dialog::ComboSetSelIndex(int id, int row) {
  Quiet quiet(quiet_);
  auto* combo = As<QComboBox>(id, "combo box");
  // setCurrentIndex(-1) leaves the combo without a selection, which is what an out-of-range row
  // asks for.
  combo->setCurrentIndex(row >= 0 && row < combo->count() ? row : -1);
}

// ----------------------------------------------------------- scroll bars

namespace {
void ApplyScrollRange(QAbstractSlider* bar, int min, int max, int page) {
  // The position names the first line of the visible page, so the last one must leave room for a
  // full page: 0 to 99 with a page of 10 ends at 90. A page of 0 or 1 takes nothing off, and a
  // page larger than the range leaves just the minimum.
  const int last = std::max(min, max - std::max(page - 1, 0));
  bar->setRange(min, last);
  if (page > 0) bar->setPageStep(page);
}
}  // namespace

void Dialog::ScrollSetRange(int id, int min, int max) {
  Quiet quiet(quiet_);
  auto* bar = As<QAbstractSlider>(id, "scroll bar");
  Bound& b = const_cast<Bound&>(Find(id));
  // The end is stored before the page is taken off. The stored page is applied as well, so range
  // and page can be set in either order.
  b.scrollMax = std::max(min, max);
  ApplyScrollRange(bar, min, b.scrollMax, b.scrollPage);
}

void Dialog::ScrollSetPage(int id, int page) {
  Quiet quiet(quiet_);
  auto* bar = As<QAbstractSlider>(id, "scroll bar");
  Bound& b = const_cast<Bound&>(Find(id));
  b.scrollPage = std::max(0, page);
  // Starts from the stored end, not from the bar's maximum. Otherwise setting a page of 10 twice
  // on 0 to 99 would give 90 and then 81.
  ApplyScrollRange(bar, bar->minimum(), std::max(b.scrollMax, bar->minimum()), b.scrollPage);
}

void Dialog::ScrollSetSteps(int id, int line, int page) {
  auto* bar = As<QAbstractSlider>(id, "scroll bar");
  bar->setSingleStep(std::max(1, line));
  // Changes only how far a page click moves and not the range. A later range or page call with a
  // page above 0 replaces this step.
  bar->setPageStep(std::max(1, page));
}

void Dialog::ScrollSetPosition(int id, int pos) {
  Quiet quiet(quiet_);
  // Qt limits the value to the current range, so the range has to be set first.
  As<QAbstractSlider>(id, "scroll bar")->setValue(pos);
}

int Dialog::ScrollPosition(int id) const { return As<QAbstractSlider>(id, "scroll bar")->value(); }
int Dialog::ScrollMin(int id) const { return As<QAbstractSlider>(id, "scroll bar")->minimum(); }
// This is the last position the bar can reach, 90 for a range of 0 to 99 with a page of 10, and
// not the end given to ScrollSetRange.
int Dialog::ScrollMax(int id) const { return As<QAbstractSlider>(id, "scroll bar")->maximum(); }

// ------------------------------------------------------ acting as a user

namespace {
// Asks whether the control itself was hidden, so it can be reached even when the window is not on
// screen.
bool Reachable(const QWidget* w) { return !w->isHidden() && w->isEnabled(); }
}  // namespace

bool Dialog::Press(int id) {
  if (!window_ || ended_) return false;
  const auto it = controls_.find(id);
  if (it == controls_.end() || !IsPushButton(it->second.kind) || !Reachable(it->second.widget)) return false;
  OnButton(id);
  // True means that the button could be pressed, not that its handler succeeded.
  return true;
}

bool Dialog::PressEnter(int id) {
  if (!window_ || ended_) return false;
  const auto it = controls_.find(id);
  if (it == controls_.end() || !Reachable(it->second.widget)) return false;
  QWidget* w = it->second.widget;
  w->setFocus(Qt::OtherFocusReason);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  // The control gets the key first. If it does not use it, Qt passes the event up to the window,
  // where keyPressEvent calls OnEnter; a multiline edit takes it as a line break.
  QCoreApplication::sendEvent(w, &press);
  return true;
}

bool Dialog::PressCloseBox() {
  if (!window_ || ended_) return false;
  OnCloseRequest();
  // Only tells that the request was made; CmCancel decides whether the dialog ends.
  return true;
}

bool Dialog::UserSetText(int id, const std::string& text) {
  if (!window_ || ended_) return false;
  const auto it = controls_.find(id);
  if (it == controls_.end() || !Reachable(it->second.widget)) return false;
  QWidget* w = it->second.widget;
  const QString s = FromCp1252(text);
  {
    // The inner scope ends before OnNotify below, which would otherwise drop the event. The
    // handler thus hears of the change exactly once, whichever kind of edit it is.
    Quiet quiet(quiet_);
    if (auto* line = qobject_cast<QLineEdit*>(w); line != nullptr && !line->isReadOnly())
      line->setText(s);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w); plain != nullptr && !plain->isReadOnly()) {
      const QString t = ToNewlines(s);
      plain->setPlainText(it->second.limit >= 0 ? t.left(it->second.limit) : t);
    } else if (auto* combo = qobject_cast<QComboBox*>(w); combo != nullptr && combo->isEditable())
      combo->setEditText(s);
    else
      return false;
  }
  OnNotify(id, ControlEvent::TextChanged);
  return true;
}

bool Dialog::UserSetCheck(int id, int state) {
  if (!window_ || ended_) return false;
  const auto it = controls_.find(id);
  if (it == controls_.end() || !Reachable(it->second.widget)) return false;
  const Bound& b = it->second;
  if (b.kind != ControlKind::CheckBox && b.kind != ControlKind::RadioButton) return false;
  // The kind test above makes this cast valid, since both kinds are built as Qt buttons.
  auto* button = static_cast<QAbstractButton*>(b.widget);
  if ((button->isChecked() ? 1 : 0) == state) return true;  // a user would not click
  // Without the auto style the state is not touched: the handler is told of the click and decides,
  // as with a real one.
  if (b.style & StyleAuto) {
    if (b.kind == ControlKind::RadioButton) {
      if (state != 1) return false;  // a user cannot clear a radio button by clicking it
      CheckRadio(id);
    } else {
      Quiet quiet(quiet_);
      button->setChecked(state == 1);
    }
  }
  OnNotify(id, ControlEvent::Clicked);
  return true;
}

bool Dialog::UserSelect(int id, const std::vector<int>& rows) {
  if (!window_ || ended_) return false;
  const auto it = controls_.find(id);
  if (it == controls_.end() || !Reachable(it->second.widget)) return false;
  if (auto* list = qobject_cast<QListWidget*>(it->second.widget)) {
    if (rows.size() > 1 && list->selectionMode() != QAbstractItemView::ExtendedSelection) return false;
    // The rows are checked before anything changes, so a refused call leaves the old selection in
    // place.
    for (int r : rows)
      if (r < 0 || r >= list->count()) return false;
    {
      Quiet quiet(quiet_);
      list->clearSelection();
      for (int r : rows) list->item(r)->setSelected(true);
      // Moves the current row to the first one given. NoUpdate keeps that from replacing the
      // selection just made.
      if (!rows.empty()) list->setCurrentRow(rows.front(), QItemSelectionModel::NoUpdate);
    }
    OnNotify(id, ControlEvent::SelectionChanged);
    return true;
  }
  if (auto* combo = qobject_cast<QComboBox*>(it->second.widget)) {
    // A combo holds a single choice, so exactly one valid row is required.
    if (rows.size() != 1 || rows[0] < 0 || rows[0] >= combo->count()) return false;
    {
      Quiet quiet(quiet_);
      combo->setCurrentIndex(rows[0]);
    }
    OnNotify(id, ControlEvent::SelectionChanged);
    return true;
  }
  return false;
}

bool Dialog::UserScroll(int id, int pos) {
  if (!window_ || ended_) return false;
  const auto it = controls_.find(id);
  if (it == controls_.end() || !Reachable(it->second.widget)) return false;
  auto* bar = qobject_cast<QAbstractSlider*>(it->second.widget);
  if (bar == nullptr) return false;
  {
    Quiet quiet(quiet_);
    // A position outside the range is limited by Qt. The handler is notified even if the value
    // stays the same, so it should read the position back.
    bar->setValue(pos);
  }
  OnNotify(id, ControlEvent::Scrolled);
  return true;
}

}  // namespace platform

/*
 * Lets the user pick a font, its size and optionally its colour, starting from a given record and
 * returning a changed copy of it. A queued answer is used first, then an active script decides,
 * and only then is a window built around an embedded Qt font dialog. On OK the current Qt font
 * goes through a separate conversion that needs no window, which merges it with the starting
 * record. The answer queue is shared by the whole process and is consumed in order.
 */
#include "platform/FontDialog.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <deque>

#include "platform/Codepage.h"
#include "platform/ColorDialog.h"
#include "platform/DialogScript.h"
#include "platform/FontMap.h"

namespace platform {
namespace {

// A height in pixels is tenths * logPixelsY / 720, the 720 being these two constants multiplied.
constexpr int kTenthsPerPoint = 10;
constexpr int kPointsPerInch = 72;
constexpr int kSwatchSize = 16;

// A function-local static, so the queue exists by the time anything first uses it, whatever the
// order of static initialisation.
std::deque<FontDialog::Answer>& Answers() {
  static std::deque<FontDialog::Answer> answers;
  return answers;
}

// The font the dialog starts on: the record's face and styles at its point size.
QFont InitialQFont(const FontChoice& initial) {
  QFont font = ToQFont(initial.font);
  // Qt accepts only sizes above zero, hence the floor of one tenth; 105 tenths become 10.5 points.
  font.setPointSizeF(std::max(1, initial.pointSizeTenths) / static_cast<qreal>(kTenthsPerPoint));
  return font;
}

}  // namespace

// Starts from the initial record, so whatever is not overwritten below survives. The order
// matters: the face, height and effects set here replace what the font conversion produced.
FontChoice FontDialog::ChoiceFromQFont(const QFont& chosen, const FontChoice& initial, unsigned flags, int logPixelsY,
                                       ColorRef color) {
  FontChoice choice = initial;
  choice.font = FromQFont(chosen, logPixelsY, initial.font);
  // A family the user left alone keeps the face name it was mapped from
  // ("Times" stays "Times", "Symbol" stays "Symbol").
  const QString mapped = MappedFamily(initial.font.FaceName(), initial.font.pitchAndFamily);
  if (chosen.family().compare(mapped, Qt::CaseInsensitive) == 0) {
    choice.font.face = initial.font.face;
  }
  // Rounded, not truncated, so 10.5 points give 105. A QFont sized in pixels reports -1 points,
  // which the floor below turns into one tenth.
  const int tenths = static_cast<int>(std::lround(chosen.pointSizeF() * kTenthsPerPoint));
  choice.pointSizeTenths = std::max(1, tenths);
  // Computed from the stored tenths so that size and height agree: 120 tenths at 96 pixels per
  // inch give -16. The negative sign marks a character height, not a cell height, in the LOGFONT
  // convention.
  choice.font.height = -MulDiv(choice.pointSizeTenths, logPixelsY, kPointsPerInch * kTenthsPerPoint);
  if ((flags & FontDialog::kEffects) != 0) {
    choice.color = color;
  } else {
    // Without effects the dialog does not offer them: keep the record's.
    choice.font.underline = initial.font.underline;
    choice.font.strikeOut = initial.font.strikeOut;
    choice.color = initial.color;
  }
  return choice;
}

namespace {

void ShowSwatch(QPushButton* button, ColorRef color) {
  QPixmap swatch(kSwatchSize, kSwatchSize);
  swatch.fill(ToQColor(color));
  button->setIcon(QIcon(swatch));
}

}  // namespace

std::optional<FontChoice> FontDialog::Run(QWidget* parent, const std::string& title, const FontChoice& initial,
                                          unsigned flags, int logPixelsY) {
  if (!Answers().empty()) {
    // Taken off the queue before it is called, so a callback can queue further answers or open
    // this dialog again without meeting itself.
    const Answer answer = std::move(Answers().front());
    Answers().pop_front();
    return answer(initial);
  }
  if (DialogScript* script = DialogScript::Active()) {
    if (script->AnswersEveryDialog()) return std::nullopt;
    script->Fail("unexpected font dialog \"" + title + "\"");
    return std::nullopt;
  }

  QDialog dialog(parent);
  dialog.setWindowTitle(FromCp1252(title));
  auto* fonts = new QFontDialog(InitialQFont(initial), &dialog);
  // The buttons are left out because the outer dialog has its own row, and a native dialog could
  // not be embedded in a layout.
  fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  // A QDialog is a top-level window by default; plain widget flags let the layout hold it as a
  // child.
  fonts->setWindowFlags(Qt::Widget);
  // The font part is a dialog of its own: Escape (or Enter) in its lists
  // ends it, and with it the whole dialog, not just the part.
  QObject::connect(fonts, &QDialog::rejected, &dialog, &QDialog::reject);
  QObject::connect(fonts, &QDialog::accepted, &dialog, &QDialog::accept);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(fonts);

  ColorRef color = initial.color;
  if ((flags & kEffects) != 0) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Color:"), &dialog));
    auto* colorButton = new QPushButton(&dialog);
    ShowSwatch(colorButton, color);
    // The lambda changes the local colour by reference. This holds because exec() returns before
    // the local goes out of scope.
    QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&dialog, colorButton, &color] {
      if (const auto picked = ColorDialog::Run(&dialog, color)) {
        color = *picked;
        ShowSwatch(colorButton, color);
      }
    });
    row->addWidget(colorButton);
    row->addStretch();
    layout->addLayout(row);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);

  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return ChoiceFromQFont(fonts->currentFont(), initial, flags, logPixelsY, color);
}

void FontDialog::ScriptAnswer(std::optional<FontChoice> answer) {
  Answers().push_back([answer](const FontChoice&) { return answer; });
}

void FontDialog::ScriptAnswer(Answer answer) { Answers().push_back(std::move(answer)); }

size_t FontDialog::PendingAnswers() { return Answers().size(); }

// Answers left over from one test would otherwise be handed to the next dialog opened in the same
// process.
void FontDialog::ClearAnswers() { Answers().clear(); }

}  // namespace platform

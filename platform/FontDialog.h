// The common font dialog: a LogFont with its point size and colour in, the
// user's choice out.
//
// Tests answer it without a window: queue answers with ScriptAnswer. With a
// DialogScript active and no queued answer, opening the dialog is a scripted
// failure and it answers cancel, so a test never hangs on it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/DcTypes.h"
#include "platform/LogFont.h"

class QFont;
class QWidget;

namespace platform {

struct FontChoice {
  LogFont font;
  int pointSizeTenths = 100;  // tenths of a point
  ColorRef color = 0;
  bool operator==(const FontChoice&) const = default;
};

class FontDialog {
 public:
  // Option bits (classic values).
  static constexpr unsigned kScreenFonts = 0x01;
  static constexpr unsigned kPrinterFonts = 0x02;
  static constexpr unsigned kInitToLogFont = 0x40;
  static constexpr unsigned kEffects = 0x100;  // underline, strike-out and colour

  // Shows the dialog modally (title in Windows-1252). On OK: the chosen font
  // with its height at logPixelsY, its size in tenths of a point and, with
  // kEffects, its colour; fields the dialog does not edit keep the initial
  // values. nullopt on cancel.
  static std::optional<FontChoice> Run(QWidget* parent, const std::string& title, const FontChoice& initial,
                                       unsigned flags, int logPixelsY);

  // What OK makes of the dialog's current font: height = -MulDiv(tenths,
  // logPixelsY, 720), weight, italic and face from the font; underline,
  // strike-out and the colour only with kEffects.
  static FontChoice ChoiceFromQFont(const QFont& chosen, const FontChoice& initial, unsigned flags, int logPixelsY,
                                    ColorRef color);

  // Tests only: the next Run returns the answer (nullopt = cancel) or what the
  // callback makes of the initial choice.
  using Answer = std::function<std::optional<FontChoice>(const FontChoice& initial)>;
  static void ScriptAnswer(std::optional<FontChoice> answer);
  static void ScriptAnswer(Answer answer);
  static size_t PendingAnswers();
  static void ClearAnswers();
};

}  // namespace platform

// The common colour dialog on 0x00BBGGRR colours. Scripted in tests like the
// font dialog (see FontDialog.h).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/DcTypes.h"

class QWidget;

namespace platform {

class ColorDialog {
 public:
  // Shows the dialog modally; the chosen colour, or nullopt on cancel.
  static std::optional<ColorRef> Run(QWidget* parent, ColorRef initial, const std::string& title = {});

  // Tests only: the next Run returns the answer (nullopt = cancel) or what the
  // callback makes of the initial colour.
  using Answer = std::function<std::optional<ColorRef>(ColorRef initial)>;
  static void ScriptAnswer(std::optional<ColorRef> answer);
  static void ScriptAnswer(Answer answer);
  static size_t PendingAnswers();
  static void ClearAnswers();
};

}  // namespace platform

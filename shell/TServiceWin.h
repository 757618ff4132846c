// The launcher's hidden service window: it hosts the launcher's about box
// and its help text. It has no settings file and never shows itself.
#pragma once

#include <string>

#include "shell/TFileMsgWin.h"

class TServiceWin : public TFileMsgWin {
 public:
  static constexpr char kTitle[] = "name.ext";

  explicit TServiceWin(platform::Window* parent);

  // Shows the named help text; an unknown name gives message 11.
  void ShowHelpResource(const std::string& name, const std::string& search);

  // It holds no document: closing never asks to save.
  bool IsModified() override { return false; }
};

// The state an enabler gives one command: enabled or greyed, checked or not.
// A window asks its enablers before a menu opens and after every command; the
// menu items take the state the enabler left here.
#pragma once

#include <optional>

namespace platform {

class CommandEnabler {
 public:
  explicit CommandEnabler(int id) : id_(id) {}

  int Id() const { return id_; }

  void Enable(bool on = true) { enabled_ = on; }
  // Only an enabler that calls SetCheck changes the item's check mark.
  void SetCheck(bool on) { checked_ = on; }

  bool Enabled() const { return enabled_; }
  const std::optional<bool>& Checked() const { return checked_; }

 private:
  int id_;
  bool enabled_ = true;
  std::optional<bool> checked_;
};

}  // namespace platform

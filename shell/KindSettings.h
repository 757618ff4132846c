// The settings file of a window kind: its name, whether the window reads it
// at setup and writes it when destroyed, whether it was read, and the block
// of values the kinds keep in it.
//
// Invariants:
//   an empty FileName() is no file: nothing is read or written;
//   WasRead() only after the file's block was read into Block() at setup
//   (the kinds restore their defaults from it only then);
//   with ReadsAtSetup() off ("Valores predeterminados") the window starts
//   from its defaults and WasRead() stays false; with WritesAtClose() off
//   the file is left as it is.
#pragma once

#include <string>
#include <utility>

#include "shell/SettingsFile.h"

class KindSettings {
 public:
  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string name) { fileName_ = std::move(name); }

  bool ReadsAtSetup() const { return readsAtSetup_; }
  void SetReadsAtSetup(bool on) { readsAtSetup_ = on; }
  bool WritesAtClose() const { return writesAtClose_; }
  void SetWritesAtClose(bool on) { writesAtClose_ = on; }
  bool WasRead() const { return wasRead_; }
  void SetWasRead(bool read) { wasRead_ = read; }

  SettingsBlock& Block() { return block_; }
  const SettingsBlock& Block() const { return block_; }

 private:
  std::string fileName_;
  bool readsAtSetup_ = true;
  bool writesAtClose_ = true;
  bool wasRead_ = false;
  SettingsBlock block_;
};

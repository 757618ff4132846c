// The base of every one-curve tool dialog of a plot window: a drop-down
// list (295) of the inventory's examples the tool can work on, and the
// record, position and kind of the chosen one. Tool dialogs are modeless:
// "cerrar" hides the dialog and the window shows it again on the tool's
// next command, on the same example while that example is listed.
//
// The window refills the list on every change of its inventory; the choice
// follows its record (RemapChoices after examples moved or went), so a
// dialog never works on a record it did not choose.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "math/KindTable.h"
#include "shell/TDlg.h"

class TPlotWin;
struct ExmpRec;

class TComboDlg : public TDlg {
 public:
  static constexpr int kComboId = 295;
  // Kinds at or above this are never listed.
  static constexpr int kKindMaskSize = 410;
  static constexpr int kToolColourSlot = 8;
  using KindList = std::vector<std::int16_t>;
  using KindMask = std::array<std::uint8_t, kKindMaskSize>;

  // The list of the given kinds, as the dialogs take it; a dialog lists the
  // kinds whose rows answer its tool's question (kind::KindsAnswering).
  static KindList ListOf(const std::vector<std::uint16_t>& kinds);
  static KindList Answering(std::uint32_t tools, kind::Domain domain = kind::Domain::None) {
    return ListOf(kind::KindsAnswering(tools, domain));
  }

  // The kind list ends at its first negative entry (or its end); kinds of
  // 410 and above in it are ignored.
  TComboDlg(TPlotWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds);
  ~TComboDlg() override;

  // ---- the window's side
  // Refills the list(s), keeping the choice by its record.
  virtual void RefillCombo();
  // Renumbers the chosen record(s) after examples were moved or deleted:
  // map[old index] is the new index, -1 for one that went.
  virtual void RemapChoices(const std::vector<std::int16_t>& map);
  // Shows the dialog on top and clears the hidden flag.
  void ShowDialog();
  void HideDialog() override;
  bool IsHidden() const { return hidden_; }
  // A dialog its owner showed itself is no longer hidden.
  void MarkShown() { hidden_ = false; }
  // Made and not hidden: what the window draws the dialog's marks for.
  static bool IsOpen(const TComboDlg* d) { return d != nullptr && d->IsCreated() && !d->hidden_; }
  // Whether the kind list accepts records of this kind.
  bool AcceptsKind(std::uint16_t kind) const { return kind < kKindMaskSize && KindMask1[kind] != 0; }

  // ---- the list
  // Position of record index i in the list, -1 when it is not listed.
  std::int16_t ComboIndexOf(std::int16_t i) const;
  // True for an explicit curve, a segment or a line.
  bool IsLineLike(std::int16_t i) const;
  // The choice: the record (-1 none), its position in the list and its
  // kind; the listed records are entries 0 to LastEntry of IndexList.
  std::int16_t ChosenRecord() const { return chosenRecord_; }
  std::int16_t ChosenPosition() const { return chosenPosition_; }
  std::uint16_t ChosenKind() const { return chosenKind_; }
  const std::vector<std::int16_t>& IndexList() const { return indexList_; }
  std::int16_t LastEntry() const { return lastEntry_; }
  // Options a derived dialog sets in its constructor: polynomials through
  // points and derived records are listed too.
  void SetAccepts(bool polynomial, bool derived) {
    AcceptPolynomial = polynomial;
    AcceptDerived = derived;
  }

 protected:
  // Closed by the user or waiting for a redraw; shown again by ShowDialog.
  bool hidden_ = false;
  std::int16_t chosenRecord_ = -1;
  std::int16_t chosenPosition_ = -1;
  std::uint16_t chosenKind_ = 0;
  std::vector<std::int16_t> indexList_;
  std::int16_t lastEntry_ = -1;

  void SetupWindow() override;
  void Notify(int id, platform::ControlEvent event) override;
  void CmCancel() override { CmClose(); }
  // Empty: a derived dialog's main action.
  void CmOk() override {}

  // Derived dialogs prepare their other controls here, before the list is filled.
  virtual void SetupControls() {}
  // Runs after a choice in list 295 was taken.
  virtual void SelectionChanged() {}
  // "cerrar": hides the dialog (its choices stay) and redraws the window
  // without the tool's marks.
  void CmClose();
  virtual void RequestRedraw();

  // Takes the choice of list 295: record, kind, and the record's colour as
  // the window's tool colour; then SelectionChanged, unless asked to run it
  // only for a new record and the record is the one chosen before (a
  // refill after an inventory change leaves the tool's work as it was).
  void ReadSelection(bool onlyWhenChanged = false);

  static void MarkKinds(const KindList& kinds, KindMask& mask);
  // Whether record r passes the mask and the option bytes.
  bool IsListed(const KindMask& mask, const ExmpRec& r) const;
  // Lists every accepted record of the inventory in combo `id`.
  void FillCombo(int id, const KindMask& mask, std::vector<std::int16_t>& list, std::int16_t& last);
  // The position of `record` in a list, -1 when it is not there.
  static std::int16_t PositionOf(const std::vector<std::int16_t>& list, std::int16_t last, std::int16_t record);
  // A record index through a renumbering map.
  static std::int16_t Remapped(const std::vector<std::int16_t>& map, std::int16_t record);

  TPlotWin& Window;
  KindMask KindMask1{};
  // Set when the dialog opened the window's colour table; closing hides it.
  bool ColourWindowOpened = false;
  // Options a derived dialog sets in its constructor.
  bool AcceptPolynomial = false;
  bool AcceptDerived = false;
};

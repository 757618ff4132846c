// The inventory dialog of a plot window: one line per example in a
// multiple-selection list, and buttons that act on the selected examples
// (edit, delete, duplicate, copy, table, family, show or hide the graph or
// the equation, rename, and two whose meaning depends on the window).
// Modeless; the window keeps it and refills it after every inventory change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/TDlg.h"

class TPlot1Win;

class TFnListDlg : public TDlg {
 public:
  enum : int {
    kList = 293,
    kEdit = 51,
    kDelete = 52,
    kDuplicate = 739,
    kCopy = 95,
    kTable = 757,
    kFamily = 818,
    kGraph = 736,
    kEquation = 744,
    kName = 793,
    kDerive = 797,  // derivar / niveles / intercambio
    kBox = 798,     // red / caja / activo
    kClipboard = 219,
    kClose = 2,
  };
  static constexpr int kButtons[] = {kEdit,  kDelete,   kDuplicate, kCopy,   kTable, kFamily,
                                     kGraph, kEquation, kName,      kDerive, kBox};

  explicit TFnListDlg(TPlot1Win& win);

  // "inventario [file]".
  void SetTitle();
  void ResizeSelection();
  // Rebuilds the lines; selectExample < 0 selects nothing, otherwise its
  // row (row 0 when it has none).
  void FillList(std::int16_t selectExample);
  // Takes the list's selection; a list of one row always has it selected.
  void ReadSelection();
  // True (and "se está editando") while an action runs or an equation
  // dialog of the window is open.
  bool IsBusy();
  // Set while the window's equation dialog for a new example is open.
  void SetEquationEditing(bool on) { equationEditing_ = on; }
  bool EquationEditing() const { return equationEditing_; }
  // The enabler of a button: whether it acts on the present selection.
  bool CanPress(int id) const;
  // The selected examples, in row order.
  std::vector<std::int16_t> SelectedExamples() const;
  // The line of example i as the list shows it.
  std::string LineOf(std::int16_t i) const;

 protected:
  void SetupWindow() override;
  void Destroy() override;
  void Command(int id) override;
  void Notify(int id, platform::ControlEvent event) override;
  void CmCancel() override { HideDialog(); }

 private:
  std::uint16_t KindOf(std::size_t k) const;
  bool AnySelected(bool (*accept)(std::uint16_t)) const;
  void UpdateButtons();
  void CmEdit();
  void CmDelete();
  void CmDuplicate();
  void CmCopy();
  void CmTable();
  void CmFamily();
  void CmGraph();
  void CmEquation();
  void CmName();
  void CmDerive();
  void CmBox();

  TPlot1Win& win_;
  bool busy_ = false;
  bool equationEditing_ = false;
  bool mapApplied_ = false;
  bool is3D_ = false;
  std::vector<std::int16_t> rowMap_;
  std::vector<int> selectedRows_;
};
